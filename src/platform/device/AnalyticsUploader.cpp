/*
 * Delivers queued lines to a server as JSON arrays over HTTP, with a file as the queue, so unsent
 * lines outlive the process. Enqueue appends to the file and wakes the worker thread, whose Run
 * loop sends the oldest lines in batches and removes them only after the server accepts them. One
 * mutex guards the file and the stop flag, and it is released during a request so that callers
 * never wait for the network.
 */
#include "platform/device/AnalyticsUploader.h"

#include <chrono>
#include <fstream>
#include <vector>

#include <curl/curl.h>

namespace engine {

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Rewrites the outbox without its first `count` lines (through a temporary file, so that a crash
// leaves either the old or the new outbox).
bool DropFirstLines(const std::filesystem::path& path, std::size_t count) {
  // The caller must hold mutex_: a line appended between this read and the rename would be lost.
  std::vector<std::string> lines = ReadLines(path);
  std::error_code ignored;
  // remove() returns false when there was no file, which is just as good, hence the second test.
  if (count >= lines.size()) return std::filesystem::remove(path, ignored) || !std::filesystem::exists(path, ignored);
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename; a failed write returns early and leaves
    // the old outbox as it was.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (std::size_t i = count; i < lines.size(); ++i) out << lines[i] << '\n';
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temporary, path, ignored);
  return !ignored;
}

// libcurl takes any result other than the full byte count as a write error, and without a callback
// it would print the body to stdout.
std::size_t IgnoreBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

// A batch size of 0 becomes 1, since empty batches would be sent without end and remove nothing.
// The worker starts at once and picks up lines left by an earlier run.
AnalyticsUploader::AnalyticsUploader(std::string url, std::filesystem::path outbox, std::size_t batchSize,
                                     float retrySeconds)
    : url_(std::move(url)),
      outbox_(std::move(outbox)),
      batchSize_(batchSize == 0 ? 1 : batchSize),
      retrySeconds_(retrySeconds),
      worker_([this] { Run(); }) {}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The lock is released first, as the worker needs it to see the flag and finish. A request under
  // way is waited for.
  wake_.notify_all();
  worker_.join();
}

// True means stored, not sent. The line must be one JSON value without a line break, since Run
// joins lines with commas.
bool AnalyticsUploader::Enqueue(const std::string& line) {
  {
    std::lock_guard lock(mutex_);
    std::ofstream out(outbox_, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) return false;
  }
  wake_.notify_all();
  return true;
}

std::size_t AnalyticsUploader::Pending() {
  std::lock_guard lock(mutex_);
  return ReadLines(outbox_).size();
}

bool AnalyticsUploader::WaitUntilSent(float seconds) {
  std::unique_lock lock(mutex_);
  // Reads the file under the lock, so an empty outbox returns true at once; false means the time
  // ran out.
  return sent_.wait_for(lock, std::chrono::duration<float>(seconds), [this] { return ReadLines(outbox_).empty(); });
}

void AnalyticsUploader::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    std::vector<std::string> lines = ReadLines(outbox_);
    if (lines.empty()) {
      sent_.notify_all();
      // Needs no condition, because the loop checks the flag and the file again after any wake-up.
      wake_.wait(lock);
      continue;
    }
    // With 120 lines and a batch size of 50, the rounds send 50, 50 and 20.
    if (lines.size() > batchSize_) lines.resize(batchSize_);
    std::string body = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) body += (i ? "," : "") + lines[i];
    body += "]";
    lock.unlock();  // new lines may be appended while the batch is on its way
    const bool delivered = SendBatch(body);
    lock.lock();
    // Enqueue only appends, so the batch is still at the front. After a failure new lines do not
    // shorten the wait; only stopping does.
    if (delivered && DropFirstLines(outbox_, lines.size())) continue;
    // The server is unreachable or refused: try again later, or when asked to stop.
    wake_.wait_for(lock, std::chrono::duration<float>(retrySeconds_), [this] { return stop_; });
  }
}

bool AnalyticsUploader::SendBatch(const std::string& body) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  const long timeoutMs = static_cast<long>(REQUEST_TIMEOUT_SECONDS * 1000.0f);
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // libcurl does not copy this data, so body must live until the request is done.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Keeps libcurl from using signals for timeouts, which does not suit a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &IgnoreBody);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // libcurl reports CURLE_OK for error pages too, so the status decides: 204 is delivered, 302 or
  // 500 is not.
  return result == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace engine
