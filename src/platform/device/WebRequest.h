#pragma once
// One HTTP GET at a time per call, answered later on the main thread. Get never blocks: the
// request runs elsewhere and its result is delivered by Poll (DeviceSystem calls it once per
// frame), which marks the operation done and then calls its callback.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace engine {

struct WebResponse {
  enum class Outcome { Success, ConnectionError, ProtocolError, TimedOut, Canceled };

  Outcome outcome = Outcome::ConnectionError;
  long statusCode = 0;  // HTTP status; 0 when no answer came
  std::string body;
  std::string error;    // empty on success

  // Completed without error: an answer came in time and its status is below 400.
  bool ok() const { return outcome == Outcome::Success; }
};

const char* OutcomeName(WebResponse::Outcome outcome);

// A request as the main thread sees it. To wait for it in a routine, keep the shared_ptr in a
// local and capture a plain pointer: co_await Until{[op = request.get()] { return op->isDone(); }}.
class WebOperation {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  WebOperation(std::string url, Callback callback, const Object* owner);

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  const WebResponse& response() const { return response_; }  // meaningful once done

  // Implementations, on the main thread: done, then the callback unless its owner is gone.
  void Complete(WebResponse response);

 private:
  std::string url_;
  Callback callback_;
  std::shared_ptr<LifeToken> owner_;
  WebResponse response_;
  bool done_ = false;
};

class WebRequest {
 public:
  static constexpr float DEFAULT_TIMEOUT_SECONDS = 10.0f;  // for a time-out that is not > 0

  virtual ~WebRequest() = default;
  // `owner` (optional) ties the callback to an object's life: skipped once it is gone.
  virtual std::shared_ptr<WebOperation> Get(const std::string& url, float timeoutSeconds,
                                            WebOperation::Callback callback = {},
                                            const Object* owner = nullptr) = 0;
  // Main thread: delivers the requests that have finished.
  virtual void Poll() = 0;
};

}  // namespace engine
