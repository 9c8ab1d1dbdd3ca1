/*
 * Answers HTTP requests on the loopback interface with replies that a test sets by path. One
 * thread accepts connections and gives each its own handler thread, which reads the request,
 * records it, looks up the answer and writes it back before the socket is closed. The test's
 * thread and the handlers share the answers and the recorded requests under one mutex, and an
 * atomic stop flag ends the loops. An answer has to be set before its request arrives, since the
 * lookup happens once, right after reading.
 */
#include "HttpTestServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace harness {
namespace {

// Waits are cut into slices of this length, so that a polling loop looks at stop_ again after
// about 20 ms even when nothing arrives.
constexpr int kPollMs = 20;
constexpr auto kReadLimit = std::chrono::seconds(5);

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Loops because send may take only part of the text. MSG_NOSIGNAL turns a write to a closed
// connection into an error return, where a SIGPIPE would end the test process; on an error the
// rest is dropped.
void SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

HttpTestServer::HttpTestServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("test server: no socket");
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so that test runs side by side do not collide;
  // getsockname below reads back which one it was.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    ::close(listener_);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last: the destructor does not run when a constructor throws, and destroying a thread
  // that is still joinable ends the process.
  thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
  stop_ = true;
  // Serve joins its handlers before it returns, so after this no thread uses the socket or the
  // members.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::Set(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const Request& r : requests_) n += r.path == path ? 1 : 0;
  return n;
}

void HttpTestServer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    handlers_.emplace_back([this, client] {
      Handle(client);
      ::close(client);
    });
  }
  for (std::thread& t : handlers_) t.join();
}

void HttpTestServer::Handle(int client) {
  // Read the head, then as much body as Content-Length says, within a bounded time.
  std::string data;
  const auto until = std::chrono::steady_clock::now() + kReadLimit;
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  while (!stop_ && std::chrono::steady_clock::now() < until) {
    // The 4 is the length of the blank line's "\r\n\r\n": with headEnd at 60 and a body of 10
    // bytes, reading ends at 74.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::size_t at = data.find("Content-Length:");
      // 15 is the length of "Content-Length:". Without that header, or with a match only in the
      // body, wanted stays 0.
      if (at != std::string::npos && at < headEnd) wanted = std::stoul(data.substr(at + 15));
    }
  }
  if (headEnd == std::string::npos) return;
  Request request;
  const std::size_t space1 = data.find(' ');
  const std::size_t space2 = data.find(' ', space1 + 1);
  request.method = data.substr(0, space1);
  // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4: "/a".
  request.path = data.substr(space1 + 1, space2 - space1 - 1);
  request.body = data.substr(headEnd + 4);
  Answer answer;
  bool known = false;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the delay, and for unknown paths and hang-ups too, so a test can count a
    // request that gets no answer.
    requests_.push_back(request);
    const auto found = answers_.find(request.path);
    if (found != answers_.end()) {
      // Copied, so that the delay and the sending run without holding the lock.
      answer = found->second;
      known = true;
    }
  }
  if (!known) answer = Answer(404, "not found", "text/plain");
  const auto answerAt = std::chrono::steady_clock::now() + answer.delay;
  while (!stop_ && std::chrono::steady_clock::now() < answerAt)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stop_ || answer.hangUp) return;
  std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
  reply += "Content-Type: " + answer.contentType + "\r\n";
  reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  for (const std::string& h : answer.headers) reply += h + "\r\n";
  reply += "Connection: close\r\n\r\n";
  SendAll(client, reply);
  SendAll(client, answer.body);
}

}  // namespace harness
