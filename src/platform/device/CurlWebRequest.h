#pragma once
// WebRequest through libcurl: every GET runs on a worker thread of its own (at most
// MAX_IN_FLIGHT at once, the rest wait their turn) and only http and https are spoken. The
// answer is kept to MAX_BODY_BYTES; a longer one is an error. Worker threads never log and never
// touch the scene: Poll, on the main thread, hands the results over.
#include <cstddef>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "platform/device/WebRequest.h"

namespace engine {

class CurlWebRequest final : public WebRequest {
 public:
  static constexpr std::size_t MAX_IN_FLIGHT = 4;
  static constexpr std::size_t MAX_BODY_BYTES = 1 << 20;
  static constexpr float MAX_TIMEOUT_SECONDS = 300.0f;

  CurlWebRequest();
  // Aborts the requests still running and waits for their threads; they are never answered.
  ~CurlWebRequest() override;

  std::shared_ptr<WebOperation> Get(const std::string& url, float timeoutSeconds,
                                    WebOperation::Callback callback = {},
                                    const Object* owner = nullptr) override;
  void Poll() override;

  std::size_t running() const { return running_.size(); }
  std::size_t waiting() const { return waiting_.size(); }

  struct Job;  // one request, shared with its worker thread

 private:
  struct Entry {
    std::shared_ptr<Job> job;
    std::shared_ptr<WebOperation> operation;
    std::thread thread;
  };
  void StartWaiting();

  std::vector<Entry> running_;
  std::deque<Entry> waiting_;
};

}  // namespace engine
