/*
 * Settles a request once: the first Complete stores the response and marks it done before calling
 * back, so the callback already sees a finished operation.
 */
#include "platform/device/WebRequest.h"

namespace engine {

const char* OutcomeName(WebResponse::Outcome outcome) {
  switch (outcome) {
    case WebResponse::Outcome::Success: return "success";
    case WebResponse::Outcome::ConnectionError: return "connection error";
    case WebResponse::Outcome::ProtocolError: return "protocol error";
    case WebResponse::Outcome::TimedOut: return "timed out";
    case WebResponse::Outcome::Canceled: return "canceled";
  }
  return "unknown";
}

// Keeps the owner's life token, not the owner, so Complete can test it later. Without an owner the
// callback is not tied to anything.
WebOperation::WebOperation(std::string url, Callback callback, const Object* owner)
    : url_(std::move(url)), callback_(std::move(callback)), owner_(owner ? owner->Life() : nullptr) {}

void WebOperation::Complete(WebResponse response) {
  if (done_) return;
  response_ = std::move(response);
  done_ = true;
  // Moved out first, so whatever the callback captured is released when Complete returns, even if
  // the call is skipped.
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  if (!callback || (owner_ && !owner_->alive)) return;
  callback(response_);
}

}  // namespace engine
