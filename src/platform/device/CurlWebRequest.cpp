/*
 * Runs HTTP GETs with libcurl on worker threads and completes them on the thread that polls. Get
 * puts an entry in waiting_, StartWaiting moves it to running_ with a thread, and Worker::Run
 * fills the job's response and sets `finished` last. Poll joins finished threads, refills the
 * freed places and only then completes the operations. The two lists have no lock and belong to
 * the calling thread; a worker touches only its Job, where the atomics `cancel` and `finished`
 * carry the signals across.
 */
#include "platform/device/CurlWebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace engine {

struct CurlWebRequest::Job {
  std::string url;
  long timeoutMs = 0;
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  bool tooLarge = false;  // worker only
  WebResponse response;   // written by the worker before `finished`
};

namespace {

// curl's global set-up has to happen once, before other threads use the library; the constructor
// calls this ahead of any worker.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long TimeoutMs(float seconds) {
  if (!(seconds > 0.0f)) seconds = WebRequest::DEFAULT_TIMEOUT_SECONDS;  // also NaN
  seconds = std::min(seconds, CurlWebRequest::MAX_TIMEOUT_SECONDS);
  // At least 1, because curl reads 0 as no time-out: 0.0004 s rounds to 0 ms and becomes 1, while
  // 2.5 s gives 2500.
  return std::max(1L, std::lround(seconds * 1000.0f));
}

struct Worker {
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<CurlWebRequest::Job*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never passes the limit; exactly 1048576 bytes are
    // still accepted.
    if (job->response.body.size() + bytes > CurlWebRequest::MAX_BODY_BYTES) {
      job->tooLarge = true;
      return 0;  // curl stops with a write error
    }
    job->response.body.append(data, bytes);
    return bytes;
  }

  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl abort the transfer; this is how `cancel` reaches a thread
    // blocked in curl_easy_perform.
    return static_cast<CurlWebRequest::Job*>(user)->cancel.load() ? 1 : 0;
  }

  static void Run(CurlWebRequest::Job& job) {
    WebResponse& r = job.response;
    CURL* curl = curl_easy_init();
    if (!curl) {
      r.outcome = WebResponse::Outcome::ConnectionError;
      r.error = "cannot start a request";
      job.finished.store(true);
      return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are a thread
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Worker::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    // Without this curl never calls the progress function, and cancelling would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Worker::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    r.statusCode = status;
    // curl may leave the buffer empty; the general text for the code then stands in.
    const std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    if (code == CURLE_OK) {
      // curl reports CURLE_OK for an HTTP error page too, so the status decides between success
      // and ProtocolError.
      if (status >= 400) {
        r.outcome = WebResponse::Outcome::ProtocolError;
        r.error = "HTTP " + std::to_string(status);
      } else {
        r.outcome = WebResponse::Outcome::Success;
      }
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.outcome = WebResponse::Outcome::TimedOut;
      r.error = detail;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      r.outcome = WebResponse::Outcome::Canceled;
      r.error = "canceled";
    } else if (code == CURLE_WRITE_ERROR && job.tooLarge) {
      r.outcome = WebResponse::Outcome::ConnectionError;
      r.error = "the answer is longer than " + std::to_string(CurlWebRequest::MAX_BODY_BYTES) + " bytes";
    } else {
      r.outcome = WebResponse::Outcome::ConnectionError;
      r.error = detail;
    }
    // Drops error pages and partly received bodies.
    if (!r.ok()) r.body.clear();
    // Must stay the last access to the job: Poll reads the response as soon as it sees this flag.
    job.finished.store(true);
  }
};

}  // namespace

CurlWebRequest::CurlWebRequest() { InitCurlOnce(); }

CurlWebRequest::~CurlWebRequest() {
  // All are cancelled before the first join, so they wind down together instead of one after
  // another. Waiting entries have no thread yet.
  for (Entry& e : running_) e.job->cancel.store(true);
  for (Entry& e : running_)
    if (e.thread.joinable()) e.thread.join();
}

std::shared_ptr<WebOperation> CurlWebRequest::Get(const std::string& url, float timeoutSeconds,
                                                  WebOperation::Callback callback, const Object* owner) {
  Entry e;
  e.job = std::make_shared<Job>();
  e.job->url = url;
  e.job->timeoutMs = TimeoutMs(timeoutSeconds);
  e.operation = std::make_shared<WebOperation>(url, std::move(callback), owner);
  std::shared_ptr<WebOperation> operation = e.operation;
  waiting_.push_back(std::move(e));
  StartWaiting();
  return operation;
}

void CurlWebRequest::StartWaiting() {
  while (running_.size() < MAX_IN_FLIGHT && !waiting_.empty()) {
    Entry e = std::move(waiting_.front());
    waiting_.pop_front();
    // The raw pointer stays valid when the entry moves, since the job lives on the heap; the entry
    // is released only after its thread is joined.
    Job* job = e.job.get();
    e.thread = std::thread([job] { Worker::Run(*job); });
    running_.push_back(std::move(e));
  }
}

void CurlWebRequest::Poll() {
  // Collect first: a callback may start a new request (and so touch running_).
  std::vector<Entry> finished;
  for (auto it = running_.begin(); it != running_.end();) {
    if (it->job->finished.load()) {
      it->thread.join();
      finished.push_back(std::move(*it));
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  StartWaiting();
  for (Entry& e : finished) {
    const WebResponse& r = e.job->response;
    Log::Debug("Web: GET " + e.job->url + ": " + OutcomeName(r.outcome) +
               (r.statusCode ? " (HTTP " + std::to_string(r.statusCode) + ")" : std::string()) +
               (r.error.empty() ? std::string() : ": " + r.error));
    // Moves the response away, so the log line above has to come first.
    e.operation->Complete(std::move(e.job->response));
  }
}

}  // namespace engine
