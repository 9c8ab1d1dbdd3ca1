/*
 * Serves canned HTTP/1.1 answers on a loopback port, over plain TCP or over TLS with a certificate
 * chain made on the spot. A constructor readies the optional TLS context; Start then binds the
 * listener and launches Serve, which gives each accepted connection a thread running Handle.
 * Handle reads one request, records it, looks up its answer and writes it through Connection, so a
 * connection carries a single exchange. The test's thread and the handlers share answers_ and
 * requests_ under mutex_, while the loops watch the atomic stop_, which the destructor sets.
 */
#include "HttpTestServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace harness {
namespace {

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

// The throw-away authority and the server's certificate.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertificateFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

[[noreturn]] void TlsFailure(const std::string& what) {
  char text[256] = {};
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error("test server: " + what + " (" + text + ")");
}

// The context carries both certificates because key identifiers are worked out from them.
// X509_add_ext stores a copy, which is why the extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr || X509_add_ext(certificate, extension, -1) != 1) TlsFailure("no certificate extension");
  X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (its own when `issuer` is
// null: the authority), valid from an hour ago for a day.
Certificate MakeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                            long serial, const std::string& subjectAltName) {
  Certificate c(X509_new());
  // The field counts from zero: 2 stands for X.509 version 3, the one that allows extensions.
  X509_set_version(c.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c.get()), 24 * 3600);
  X509_set_pubkey(c.get(), key);
  X509_NAME* name = X509_get_subject_name(c.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  X509_set_issuer_name(c.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer != nullptr ? issuer : c.get();
  if (issuer == nullptr) {
    AddExtension(c.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(c.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(c.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(c.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(c.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(c.get(), signer, NID_subject_alt_name, subjectAltName.c_str());
    // With "always" this fails if the issuer has no subject key identifier, so the authority's
    // branch has to add one.
    AddExtension(c.get(), signer, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above.
  if (X509_sign(c.get(), issuerKey, EVP_sha256()) == 0) TlsFailure("cannot sign a certificate");
  return c;
}

bool IsIpAddress(const std::string& host) {
  in_addr address{};
  return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// Waits until `fd` is ready for `events`, at most one poll interval.
void AwaitSocket(int fd, short events) {
  pollfd p{fd, events, 0};
  ::poll(&p, 1, kPollMs);
}

}  // namespace

// One accepted connection, plain or TLS (then non-blocking, each wait a bounded poll).
struct HttpTestServer::Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  // Points at the server's own flag, which outlives the connections because Serve joins the
  // handlers before it returns.
  const std::atomic<bool>* stop = nullptr;

  // False when the handshake failed or did not end in time.
  bool Handshake() {
    const auto until = std::chrono::steady_clock::now() + kReadLimit;
    while (!*stop && std::chrono::steady_clock::now() < until) {
      const int r = SSL_accept(ssl);
      if (r == 1) return true;
      const int e = SSL_get_error(ssl, r);
      if (e == SSL_ERROR_WANT_READ) {
        AwaitSocket(fd, POLLIN);
      } else if (e == SSL_ERROR_WANT_WRITE) {
        AwaitSocket(fd, POLLOUT);
      } else {
        ERR_clear_error();
        return false;
      }
    }
    return false;
  }

  // Bytes read; 0 when none came within a poll interval; -1 at the end or on an error.
  ssize_t Read(char* buffer, std::size_t size) {
    if (ssl == nullptr) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) return 0;
      const ssize_t n = ::recv(fd, buffer, size, 0);
      // recv gives 0 when the peer has closed; that becomes -1 here, since 0 already means nothing
      // yet.
      return n <= 0 ? -1 : n;
    }
    // Tried before any wait: OpenSSL may already hold decrypted bytes that a poll on the socket
    // would not show.
    const int n = SSL_read(ssl, buffer, static_cast<int>(size));
    if (n > 0) return n;
    const int e = SSL_get_error(ssl, n);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      AwaitSocket(fd, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
      return 0;
    }
    ERR_clear_error();
    return -1;
  }

  void Write(const std::string& text) {
    if (ssl == nullptr) {
      std::size_t sent = 0;
      while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
      }
      return;
    }
    std::size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + kReadLimit;
    while (sent < text.size() && !*stop && std::chrono::steady_clock::now() < until) {
      // After a want-read or want-write OpenSSL expects the same call again; `sent` has not moved
      // then, so the retry passes the same pointer and length.
      const int n = SSL_write(ssl, text.data() + sent, static_cast<int>(text.size() - sent));
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      const int e = SSL_get_error(ssl, n);
      if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
        ERR_clear_error();
        return;
      }
      AwaitSocket(fd, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
    }
  }
};

HttpTestServer::HttpTestServer() { Start(); }

// Start comes last because the accept thread reads tlsContext_ without a lock, so the pointer must
// be final before that thread exists.
HttpTestServer::HttpTestServer(Tls tls) {
  Key authorityKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!authorityKey || !serverKey) TlsFailure("no key");
  const Certificate authority =
      MakeCertificate(authorityKey.get(), "Bananorbit tests' authority", nullptr, authorityKey.get(), 1, "");
  const std::string altName = (IsIpAddress(tls.certificateFor) ? "IP:" : "DNS:") + tls.certificateFor;
  const Certificate server =
      MakeCertificate(serverKey.get(), tls.certificateFor, authority.get(), authorityKey.get(), 2, altName);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr || SSL_CTX_use_certificate(context, server.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context, serverKey.get()) != 1) {
    // Freed by hand, as the destructor does not run for a constructor that throws; a null context
    // is accepted.
    SSL_CTX_free(context);
    TlsFailure("cannot set up TLS");
  }
  tlsContext_ = context;
  BIO* pem = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(pem, authority.get());
  char* data = nullptr;
  const long length = BIO_get_mem_data(pem, &data);
  // `data` points into the BIO's own buffer, so the text is copied before the BIO goes.
  authorityPem_.assign(data, static_cast<std::size_t>(length));
  BIO_free(pem);
  Start();
}

// The thread starts only once the socket listens and port_ is known, so Url works as soon as the
// constructor returns and an early client waits in the backlog.
void HttpTestServer::Start() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("test server: no socket");
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, read back by getsockname below, so several servers
  // can run side by side.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    ::close(listener_);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] {
    // A client that hangs up while TLS writes would raise SIGPIPE (OpenSSL writes with write());
    // the connections' threads, started from this one, keep it blocked, so the write just fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Serve();
  });
}

HttpTestServer::~HttpTestServer() {
  // Joining thread_ also waits for the handlers, so nothing uses the listener or the TLS context
  // when they are released.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

std::string HttpTestServer::Url(const std::string& path) const {
  return (tlsContext_ != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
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
    // Only this thread touches handlers_, so it needs no lock. `client` is captured by value
    // because each turn has its own.
    handlers_.emplace_back([this, client] {
      Connection connection{client, nullptr, &stop_};
      // Only TLS sockets turn non-blocking; the plain Write takes a failed send as the end and
      // relies on a blocking one.
      if (tlsContext_ != nullptr) {
        ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
        connection.ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
        SSL_set_fd(connection.ssl, client);
        if (connection.Handshake()) {
          Handle(connection);
          SSL_shutdown(connection.ssl);
        }
        SSL_free(connection.ssl);
      } else {
        Handle(connection);
      }
      ::close(client);
    });
  }
  for (std::thread& t : handlers_) t.join();
}

void HttpTestServer::Handle(Connection& client) {
  // Read the head, then as much body as Content-Length says, within a bounded time.
  std::string data;
  const auto until = std::chrono::steady_clock::now() + kReadLimit;
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  while (!stop_ && std::chrono::steady_clock::now() < until) {
    // The 4 is the CRLF CRLF that ends the head: a head ending at offset 60 with a Content-Length
    // of 10 is complete at 74 bytes.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
    char buffer[4096];
    const ssize_t n = client.Read(buffer, sizeof buffer);
    if (n == 0) continue;
    if (n < 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::size_t at = data.find("Content-Length:");
      // 15 is the length of "Content-Length:"; stoul skips the space after it and stops at the
      // line's end. A match beyond headEnd belongs to the body and does not count.
      if (at != std::string::npos && at < headEnd) wanted = std::stoul(data.substr(at + 15));
    }
  }
  // Without a whole head the request is neither recorded nor answered. A body cut short is still
  // recorded, with as much as came.
  if (headEnd == std::string::npos) return;
  Request request;
  // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the method is the first 3 characters and the
  // path is 6 - 3 - 1 = 2 characters from 4: "/a".
  const std::size_t space1 = data.find(' ');
  const std::size_t space2 = data.find(' ', space1 + 1);
  request.method = data.substr(0, space1);
  request.path = data.substr(space1 + 1, space2 - space1 - 1);
  request.body = data.substr(headEnd + 4);
  Answer answer;
  bool known = false;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the delay, so a test can count a request whose answer is still pending. The
    // answer is copied out, so the lock is not held during that delay.
    requests_.push_back(request);
    const auto found = answers_.find(request.path);
    if (found != answers_.end()) {
      answer = found->second;
      known = true;
    }
  }
  if (!known) answer = Answer(404, "not found", "text/plain");
  // Waited out in 5 ms slices instead of one sleep, so a long delay does not hold up the
  // destructor.
  const auto answerAt = std::chrono::steady_clock::now() + answer.delay;
  while (!stop_ && std::chrono::steady_clock::now() < answerAt)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stop_ || answer.hangUp) return;
  std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
  reply += "Content-Type: " + answer.contentType + "\r\n";
  reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  for (const std::string& h : answer.headers) reply += h + "\r\n";
  reply += "Connection: close\r\n\r\n";
  client.Write(reply + answer.body);
}

}  // namespace harness
