/*
 * Stands between the game and the network so that web answers can be recorded and played back by
 * frame. Both classes number requests by the order of the Get calls, and that number alone ties an
 * answer to its request; the URL is not compared. Callers hold an operation that Poll completes
 * later, so Poll must run for answers to arrive.
 */
#include "bot/SessionWeb.h"

#include <algorithm>

namespace quimbly::bot {

RecordingWebRequest::RecordingWebRequest(std::unique_ptr<engine::WebRequest> inner, FrameClock frame,
                                         std::vector<SessionRecord::WebAnswer>* answers)
    : inner_(std::move(inner)), frame_(std::move(frame)), answers_(answers) {}

std::shared_ptr<engine::WebOperation> RecordingWebRequest::Get(const std::string& url, float timeoutSeconds,
                                                               engine::WebOperation::Callback callback,
                                                               const engine::Object* owner) {
  auto outer = std::make_shared<engine::WebOperation>(url, std::move(callback), owner);
  // The inner request gets no callback; the caller's runs once, when Poll completes the outer
  // operation.
  pending_.push_back(Pending{requests_++, inner_->Get(url, timeoutSeconds), outer});
  return outer;
}

void RecordingWebRequest::Poll() {
  inner_->Poll();
  // Handed on in the order they were asked, as the replay will.
  std::vector<Pending> done;
  // Finished requests leave the list before any callback runs, since a callback may call Get and
  // grow pending_ during the walk.
  std::erase_if(pending_, [&](Pending& p) {
    if (!p.inner->isDone()) return false;
    done.push_back(std::move(p));
    return true;
  });
  for (Pending& p : done) {
    const engine::WebResponse& r = p.inner->response();
    if (answers_)
      answers_->push_back(SessionRecord::WebAnswer{frame_(), p.request, static_cast<int>(r.outcome), r.statusCode,
                                                   r.body, r.error});
    p.outer->Complete(r);
  }
}

ReplayWebRequest::ReplayWebRequest(std::vector<SessionRecord::WebAnswer> answers, FrameClock frame)
    : answers_(std::move(answers)), frame_(std::move(frame)) {}

std::shared_ptr<engine::WebOperation> ReplayWebRequest::Get(const std::string& url, float timeoutSeconds,
                                                            engine::WebOperation::Callback callback,
                                                            const engine::Object* owner) {
  (void)timeoutSeconds;
  auto operation = std::make_shared<engine::WebOperation>(url, std::move(callback), owner);
  asked_.push_back(operation);
  return operation;
}

void ReplayWebRequest::Poll() {
  const long now = frame_();
  while (next_ < answers_.size() && answers_[next_].frame <= now) {
    const SessionRecord::WebAnswer& a = answers_[next_++];
    const auto index = static_cast<std::size_t>(a.request);
    // An answer must fall on its exact frame: one for frame 10 first seen at frame 11 is skipped,
    // as is one for a request not yet made.
    if (a.frame < now || a.request < 0 || index >= asked_.size() || !asked_[index] || asked_[index]->isDone()) {
      strayed_ = true;  // the recording had this request answered; the replay never asked it
      continue;
    }
    engine::WebResponse r;
    r.outcome = static_cast<engine::WebResponse::Outcome>(
        std::clamp(a.outcome, 0, static_cast<int>(engine::WebResponse::Outcome::Canceled)));
    r.statusCode = a.status;
    r.body = a.body;
    r.error = a.error;
    // Holds its own reference, because the callback may call Get and make asked_ reallocate.
    std::shared_ptr<engine::WebOperation> operation = asked_[index];
    operation->Complete(std::move(r));
  }
}

}  // namespace quimbly::bot
