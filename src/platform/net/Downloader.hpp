#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// One HTTP exchange: a GET of a small document, or a POST of a small body (analytics batches).
struct HttpRequest {
  std::string url;
  // "GET" or "POST".
  std::string method = "GET";
  std::string body;
  std::string contentType = "application/json";
  // A body longer than this ends the transfer with an error; nothing of it is handed over.
  std::size_t maxBytes = 64 * 1024;
  // The answer's body is read and dropped, whatever its length: only the status counts (an
  // upload's acknowledgement). maxBytes does not apply.
  bool discardBody = false;
  // The whole exchange, connecting included, must end within this many seconds.
  double timeoutSeconds = 10.0;
};

struct HttpResponse {
  // False when the exchange did not complete: refused address, no connection, time-out, a body
  // over the cap. `error` then says why.
  bool transportOk = false;
  long status = 0;
  std::string body;
  std::string error;
  // The Retry-After header of the answer in seconds, -1 when there was none.
  long retryAfterSeconds = -1;

  bool Ok() const { return transportOk && status >= 200 && status < 300; }
};

// The game's one downloader: libcurl on one worker thread, requests taken in order. Only https
// addresses are fetched; a test may allow its own server on 127.0.0.1 over plain http. The
// completion runs on the main thread, through the main-thread queue, during a frame after the
// exchange ended; a frame never waits for the network. Redirects are not followed.
class Downloader {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  // Queues the request. A refused address is answered (through the queue, like any other
  // answer) with transportOk false.
  static void Send(HttpRequest request, Completion completion);

  // True for addresses the downloader fetches: https with a host, no spaces or control
  // characters; and http://127.0.0.1:PORT/... while the loopback allowance is on.
  static bool IsAllowed(std::string_view url);
  // The tests' allowance for their own server on the loopback address.
  static void AllowLoopbackForTests(bool allow);

  // A PEM file of certificate authorities trusted besides the system's (a private server's own
  // authority; the tests' server on 127.0.0.1). Peer and host name are verified as always: an
  // https answer counts only from a server whose certificate chains to a trusted authority and
  // names the address's host. The file is checked here (a regular file of at most 1 MiB holding
  // at least one certificate); one that fails is not used, and the reason is returned (empty
  // when it is used). An empty path goes back to the system's authorities alone.
  static std::string SetExtraCertificateAuthorities(const std::filesystem::path& file);

  // Requests sent and not yet answered on the main thread.
  static std::size_t InFlight();
  // Waits (at most `limitSeconds` of wall time) until no exchange is queued or running, so that
  // the answers are in the main-thread queue for the next frame. A headless run calls it after
  // each frame: a frame takes far less than its time there, and the network would otherwise
  // answer a different frame on every run.
  static void WaitUntilIdle(double limitSeconds);
  // Forgets queued requests and waits for the running one; answers still to come from them are
  // dropped. Called between runs, so that one run's answers never reach the next.
  static void Reset();
};

}  // namespace platform::net
