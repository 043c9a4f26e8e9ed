/*
 * Answers loopback HTTP connections one at a time on a background thread, so a test can make real
 * requests without an outside network. The constructor binds and listens before it starts the
 * thread, so the port is known once construction ends. The serving loop reads a request up to its
 * blank line, records it, then sends the fixed response or keeps the socket open. The destructor
 * raises a stop flag, joins the thread and closes the sockets that are left.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace engine::test {

namespace {
// Port 0 lets the system choose, and getsockname tells which port it was. On success the caller
// owns the descriptor; on failure the result is -1 and port is left as it was.
int BoundSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // any free port
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace

LocalHttpServer::LocalHttpServer(std::string response) : response_(std::move(response)) {
  listener_ = BoundSocket(port_);
  if (listener_ >= 0 && listen(listener_, 16) == 0) thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_.store(true);
  // The join must come before the closes, because Serve uses listener_ and heldOpen_ without a
  // lock.
  if (thread_.joinable()) thread_.join();
  for (int fd : heldOpen_) close(fd);
  if (listener_ >= 0) close(listener_);
}

std::string LocalHttpServer::Response(int status, const std::string& reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalHttpServer::firstRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firstRequest_;
}

int LocalHttpServer::UnusedPort() {
  int port = 0;
  const int fd = BoundSocket(port);
  if (fd >= 0) close(fd);  // bound but never listening: connections are refused
  return port;
}

void LocalHttpServer::Serve() {
  while (!stop_.load()) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms limit bounds how long a stop request goes unnoticed while no client connects.
    if (poll(&p, 1, 20) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char buffer[4096];
    while (!stop_.load() && request.find("\r\n\r\n") == std::string::npos) {
      pollfd c{client, POLLIN, 0};
      if (poll(&c, 1, 20) <= 0) continue;
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Stored before the count goes up, so a test that sees requests() at 1 can already read the
      // text.
      if (requests_.load() == 0) firstRequest_ = request;
    }
    requests_.fetch_add(1);
    if (response_.empty()) {
      heldOpen_.push_back(client);  // silent: the client waits until it gives up
      continue;
    }
    std::size_t sent = 0;
    while (sent < response_.size()) {
      // send may take just part of the data, hence the offset. MSG_NOSIGNAL turns a lost peer into
      // an error instead of a SIGPIPE.
      const ssize_t n = send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the client went away
      sent += static_cast<std::size_t>(n);
    }
    shutdown(client, SHUT_WR);
    close(client);
  }
}

}  // namespace engine::test
