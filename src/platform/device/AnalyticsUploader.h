#pragma once
// Sends analytics lines to a collecting server in batches, by HTTP POST (a JSON array of the
// lines' objects) on a worker thread of its own. Every line is first appended to the outbox file
// and stays there until the server took its batch with a 2xx answer, so nothing is lost when the
// network is down or the game quits: the next uploader on the same file sends what was left.
// A failed batch is tried again after `retrySeconds`.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class AnalyticsUploader {
 public:
  static constexpr std::size_t DEFAULT_BATCH_SIZE = 50;
  static constexpr float DEFAULT_RETRY_SECONDS = 30.0f;
  static constexpr float REQUEST_TIMEOUT_SECONDS = 10.0f;

  AnalyticsUploader(std::string url, std::filesystem::path outbox, std::size_t batchSize = DEFAULT_BATCH_SIZE,
                    float retrySeconds = DEFAULT_RETRY_SECONDS);
  // Stops the worker after the batch it is sending; unsent lines stay in the outbox.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // Main thread: one JSON object on one line. False when the outbox cannot be written.
  bool Enqueue(const std::string& line);
  // Lines not yet delivered (those in the outbox).
  std::size_t Pending();
  // Waits until the outbox is empty or `seconds` passed; true when it is empty (tests, quitting).
  bool WaitUntilSent(float seconds);

 private:
  void Run();
  bool SendBatch(const std::string& body);

  const std::string url_;
  const std::filesystem::path outbox_;
  const std::size_t batchSize_;
  const float retrySeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable sent_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace engine
