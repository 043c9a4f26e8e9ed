// The analytics batches posted to a collecting server: a small HTTP server on the loopback
// address takes them (or refuses them, or is not there), and the outbox must neither lose nor
// repeat a line, also across a restart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/device/AnalyticsUploader.h"

namespace engine {
namespace {

// Answers every POST with `status` and keeps the bodies it accepted (2xx).
class LoopbackServer {
 public:
  // Port 0 lets the system pick a free port, and getsockname reads back which one it was, so test
  // runs side by side do not fight over a number. The socket is already listening when the thread
  // starts, so Url() can be used as soon as the constructor returns.
  explicit LoopbackServer(int status) : status_(status) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: stop_ is set first, then shutdown wakes a thread blocked in accept, whose
  // error makes Serve return. The join comes before the members that the thread uses are
  // destroyed.
  ~LoopbackServer() {
    stop_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  int Port() const { return port_; }
  // Returns a copy taken under the lock, since the server thread may add a body at the same time.
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  int Requests() const { return requests_; }

 private:
  // Handles one connection at a time and one request on each, then closes it.
  void Serve() {
    while (!stop_) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      std::size_t bodyStart = std::string::npos, contentLength = 0;
      while (true) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
        // The search runs over everything received so far, so a blank line split between two reads
        // is still found. npos means that the headers are not complete yet.
        if (bodyStart == std::string::npos && (bodyStart = request.find("\r\n\r\n")) != std::string::npos) {
          bodyStart += 4;
          const std::size_t at = request.find("Content-Length: ");
          // 16 is the length of "Content-Length: "; stoul stops at the first character after the
          // digits. Without the header the length stays 0 and the request ends with its headers.
          if (at != std::string::npos) contentLength = std::stoul(request.substr(at + 16));
        }
        // With 120 bytes of headers, blank line included, and a body of 50, reading stops once 170
        // bytes are there.
        if (bodyStart != std::string::npos && request.size() >= bodyStart + contentLength) break;
      }
      // Refused requests count too, which lets a test see that the uploader tries again.
      ++requests_;
      // Integer division keeps the class of the status: 200 gives 2, 503 gives 5 and its body is
      // not kept. The body is stored before the answer goes out, so a client that has seen the 200
      // finds it in Bodies().
      if (status_ / 100 == 2 && bodyStart != std::string::npos) {
        std::lock_guard lock(mutex_);
        bodies_.push_back(request.substr(bodyStart, contentLength));
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      // MSG_NOSIGNAL turns a client that has already hung up into an error return; a SIGPIPE would
      // end the whole test program.
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  int status_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::thread thread_;
};

class AnalyticsUploaderTest : public ::testing::Test {
 protected:
  // The folder is emptied at the start and not at the end, so an outbox from an earlier run cannot
  // leak in and the last one stays on disk.
  AnalyticsUploaderTest() {
    folder = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "uploader" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    outbox = folder / "outbox.jsonl";
  }
  static std::string Line(int i) { return R"({"name":"event )" + std::to_string(i) + R"("})"; }
  // The names of every line the server took, batch after batch.
  static std::vector<std::string> Delivered(const std::vector<std::string>& bodies, std::size_t maxBatch) {
    std::vector<std::string> names;
    for (const std::string& body : bodies) {
      // Parsing without exceptions gives a discarded value for bad JSON, which is no array and so
      // fails the check below instead of throwing.
      const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
      EXPECT_TRUE(batch.is_array()) << body;
      if (!batch.is_array()) continue;
      EXPECT_LE(batch.size(), maxBatch);
      for (const auto& line : batch) names.push_back(line.value("name", ""));
    }
    return names;
  }
  static std::vector<std::string> Expected(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("event " + std::to_string(i));
    return names;
  }
  // Gives up after 200 pauses of 10 ms, about two seconds, without reporting it; the caller's own
  // checks have to notice.
  static void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::filesystem::path folder, outbox;
};

TEST_F(AnalyticsUploaderTest, LinesGoInBatchesInOrderAndLeaveTheOutbox) {
  LoopbackServer server(200);
  AnalyticsUploader uploader(server.Url(), outbox, 3, 0.05f);
  // Seven lines with at most three in a batch need at least three requests.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(uploader.Enqueue(Line(i)));
  ASSERT_TRUE(uploader.WaitUntilSent(5.0f));
  // Comparing the whole list catches a lost, a repeated and a misplaced line alike.
  EXPECT_EQ(Delivered(server.Bodies(), 3), Expected(7));
  EXPECT_EQ(uploader.Pending(), 0u);
}

TEST_F(AnalyticsUploaderTest, NothingIsDroppedWhileTheServerIsDownAndTheNextStartSendsIt) {
  struct Case {
    const char* name;
    bool serverUp;  // false: nobody listens on the port; true: the server refuses with 503
  };
  for (const Case& c : {Case{"refused", true}, Case{"unreachable", false}}) {
    // Both cases share one folder, so the second must not start with lines left by the first.
    std::filesystem::remove(outbox);
    {
      // Declared before the uploader and so destroyed after it: the server is there for as long as
      // the uploader may call it.
      std::unique_ptr<LoopbackServer> refusing;
      std::string url = "http://127.0.0.1:9/collect";  // the discard port: nothing answers
      if (c.serverUp) {
        refusing = std::make_unique<LoopbackServer>(503);
        url = refusing->Url();
      }
      AnalyticsUploader uploader(url, outbox, 2, 0.02f);
      for (int i = 0; i < 5; ++i) ASSERT_TRUE(uploader.Enqueue(Line(i)));
      // Three requests prove that a refusal is followed by new tries. With nobody listening there
      // is nothing to count, so that case just gives the uploader some time.
      if (refusing) WaitFor([&] { return refusing->Requests() >= 3; });  // tried, and tried again
      else std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(uploader.WaitUntilSent(0.05f)) << c.name;
      // Lines that were sent but refused still count as pending.
      EXPECT_EQ(uploader.Pending(), 5u) << c.name;
    }
    // The game starts again with the network back: the outbox goes out, once.
    LoopbackServer server(200);
    // Nothing is enqueued here, so the five lines can only come from the outbox file that the
    // first uploader left.
    AnalyticsUploader uploader(server.Url(), outbox, 2, 0.02f);
    ASSERT_TRUE(uploader.WaitUntilSent(5.0f)) << c.name;
    EXPECT_EQ(Delivered(server.Bodies(), 2), Expected(5)) << c.name;
  }
}

}  // namespace
}  // namespace engine
