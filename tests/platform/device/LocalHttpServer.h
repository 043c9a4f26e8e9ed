#pragma once
// A tiny HTTP server on 127.0.0.1 for the web request tests: it answers every connection with
// one canned response, or (silent) reads the request and never answers.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class LocalHttpServer {
 public:
  // An empty response makes a silent server.
  explicit LocalHttpServer(std::string response);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  static std::string Response(int status, const std::string& reason, const std::string& body);

  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  int requests() const { return requests_.load(); }
  std::string firstRequest() const;

  // A port on 127.0.0.1 where nothing listens.
  static int UnusedPort();

 private:
  void Serve();

  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string firstRequest_;
  std::vector<int> heldOpen_;
  std::thread thread_;
};

}  // namespace engine::test
