#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace harness {

// A small HTTP/1.1 server of the tests on 127.0.0.1 (an ephemeral port), on a thread of its own,
// plain or over TLS. Each path gets an answer set by the test: a status and body, optionally
// sent after a delay, or a connection closed without any answer. Requests are recorded. Every
// wait is bounded, and the destructor stops the server at once.
//
// Over TLS the server makes a throw-away certificate authority and a certificate it signs for
// the name asked for (by default the address 127.0.0.1), both with fresh keys, when it starts;
// a client trusts the server by trusting `AuthorityPem()`.
class HttpTestServer {
 public:
  struct Tls {
    // The certificate names this host: an IP address ("127.0.0.1") or a DNS name.
    std::string certificateFor = "127.0.0.1";
  };

  struct Answer {
    Answer() = default;
    Answer(int status_, std::string body_, std::string contentType_ = "application/json",
           std::chrono::milliseconds delay_ = std::chrono::milliseconds(0), bool hangUp_ = false)
        : status(status_),
          body(std::move(body_)),
          contentType(std::move(contentType_)),
          delay(delay_),
          hangUp(hangUp_) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Waits this long before answering (the slow case).
    std::chrono::milliseconds delay{0};
    // Closes the connection without a word (the failing case).
    bool hangUp = false;
    // Extra header lines, "Name: value".
    std::vector<std::string> headers;
  };
  struct Request {
    std::string method;
    std::string path;
    std::string body;
  };

  HttpTestServer();
  explicit HttpTestServer(Tls tls);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // "http://127.0.0.1:PORT" + path, or https over TLS.
  std::string Url(const std::string& path) const;
  // The PEM text of the authority that signed the server's certificate (empty without TLS).
  const std::string& AuthorityPem() const { return authorityPem_; }

  void Set(const std::string& path, Answer answer);
  std::vector<Request> Requests() const;
  std::size_t RequestCount(const std::string& path) const;

 private:
  struct Connection;
  void Start();
  void Serve();
  void Handle(Connection& client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  void* tlsContext_ = nullptr;  // SSL_CTX* over TLS
  std::string authorityPem_;

  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<Request> requests_;
  std::thread thread_;
  std::vector<std::thread> handlers_;  // one per connection, joined when the server stops
};

}  // namespace harness
