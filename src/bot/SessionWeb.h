#pragma once
// The network as a recorded session sees it. RecordingWebRequest passes every request to the
// real device and writes each answer down with the frame it came in; ReplayWebRequest gives the
// same answers at the same frames without any network, so a replay meets the same world.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "bot/SessionRecord.h"
#include "platform/device/WebRequest.h"

namespace quimbly::bot {

using FrameClock = std::function<long()>;

class RecordingWebRequest final : public engine::WebRequest {
 public:
  RecordingWebRequest(std::unique_ptr<engine::WebRequest> inner, FrameClock frame,
                      std::vector<SessionRecord::WebAnswer>* answers);

  std::shared_ptr<engine::WebOperation> Get(const std::string& url, float timeoutSeconds,
                                            engine::WebOperation::Callback callback = {},
                                            const engine::Object* owner = nullptr) override;
  void Poll() override;

 private:
  struct Pending {
    int request;
    std::shared_ptr<engine::WebOperation> inner;
    std::shared_ptr<engine::WebOperation> outer;
  };
  std::unique_ptr<engine::WebRequest> inner_;
  FrameClock frame_;
  std::vector<SessionRecord::WebAnswer>* answers_;
  std::vector<Pending> pending_;
  int requests_ = 0;
};

class ReplayWebRequest final : public engine::WebRequest {
 public:
  ReplayWebRequest(std::vector<SessionRecord::WebAnswer> answers, FrameClock frame);

  std::shared_ptr<engine::WebOperation> Get(const std::string& url, float timeoutSeconds,
                                            engine::WebOperation::Callback callback = {},
                                            const engine::Object* owner = nullptr) override;
  void Poll() override;

  // Answers the recording has that this replay never got to, or asked for and never had.
  bool WentAnotherWay() const { return strayed_; }

 private:
  std::vector<SessionRecord::WebAnswer> answers_;
  std::vector<std::shared_ptr<engine::WebOperation>> asked_;  // by request number
  FrameClock frame_;
  std::size_t next_ = 0;  // into answers_, which are in frame order
  bool strayed_ = false;
};

}  // namespace quimbly::bot
