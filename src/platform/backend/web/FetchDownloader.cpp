// The browser build's downloader: the browser's own fetch (emscripten_fetch) instead of libcurl
// on a worker. The browser answers on the page's thread; the answer is handed to the game
// through the main-thread queue like the desktop one, so a completion runs during a frame.
// The browser follows redirects itself and applies its own cross-origin rules.
#include <emscripten/fetch.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/net/Downloader.hpp"

namespace platform::net {
namespace {

struct State {
  std::uint64_t generation = 1;
  std::size_t inFlight = 0;
  bool allowLoopback = false;
};

State& S() {
  static State state;
  return state;
}

struct Job {
  HttpRequest request;
  Downloader::Completion completion;
  std::uint64_t generation = 0;
  std::string method;
  std::string contentType;
  const char* headers[3] = {nullptr, nullptr, nullptr};
};

bool IsLoopbackHttp(std::string_view url) {
  constexpr std::string_view kPrefix = "http://127.0.0.1:";
  if (url.substr(0, kPrefix.size()) != kPrefix) return false;
  std::size_t i = kPrefix.size();
  const std::size_t digits = i;
  while (i < url.size() && url[i] >= '0' && url[i] <= '9') ++i;
  return i > digits && (i == url.size() || url[i] == '/');
}

void Hand(Downloader::Completion completion, HttpResponse response, std::uint64_t generation) {
  MainThreadQueue::Enqueue([completion = std::move(completion), response = std::move(response), generation] {
    if (generation != S().generation) return;
    --S().inFlight;
    if (completion) completion(response);
  });
}

// The Retry-After header in seconds, -1 without one (or with a date, which the game does not use).
long RetryAfter(emscripten_fetch_t* fetch) {
  const std::size_t size = emscripten_fetch_get_response_headers_length(fetch);
  if (size == 0) return -1;
  std::string text(size + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = text.find("retry-after:");
  if (at == std::string::npos) return -1;
  const char* value = text.c_str() + at + 12;
  while (*value == ' ') ++value;
  char* end = nullptr;
  const long seconds = std::strtol(value, &end, 10);
  return end != value && seconds > 0 ? seconds : -1;
}

void Finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
  HttpResponse response;
  // Emscripten reports every status outside 2xx as an error: an exchange that got a status was
  // answered all the same.
  if (fetch->status != 0) {
    if (fetch->numBytes > job->request.maxBytes) {
      response.error = "the answer is larger than " + std::to_string(job->request.maxBytes) + " bytes";
    } else {
      response.transportOk = true;
      response.status = fetch->status;
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      response.retryAfterSeconds = RetryAfter(fetch);
    }
  } else {
    response.error = std::string("the browser could not fetch ") + job->request.url +
                     (fetch->statusText[0] != '\0' ? std::string(": ") + fetch->statusText : std::string());
  }
  emscripten_fetch_close(fetch);
  Hand(std::move(job->completion), std::move(response), job->generation);
}

}  // namespace

bool Downloader::IsAllowed(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  constexpr std::string_view kHttps = "https://";
  if (url.substr(0, kHttps.size()) == kHttps) {
    const std::string_view rest = url.substr(kHttps.size());
    return !rest.empty() && rest.front() != '/';
  }
  return S().allowLoopback && IsLoopbackHttp(url);
}

void Downloader::AllowLoopbackForTests(bool allow) { S().allowLoopback = allow; }

void Downloader::Send(HttpRequest request, Completion completion) {
  State& s = S();
  ++s.inFlight;
  if (!IsAllowed(request.url)) {
    HttpResponse refused;
    refused.error = "refused address (only https is fetched): " + request.url;
    Hand(std::move(completion), std::move(refused), s.generation);
    return;
  }
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->completion = std::move(completion);
  job->generation = s.generation;
  job->method = job->request.method == "POST" ? "POST" : "GET";
  job->contentType = job->request.contentType;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", job->method.c_str());
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(job->request.timeoutSeconds * 1000.0);
  attr.onsuccess = &Finished;
  attr.onerror = &Finished;
  if (job->method == "POST") {
    job->headers[0] = "Content-Type";
    job->headers[1] = job->contentType.c_str();
    attr.requestHeaders = job->headers;
    attr.requestData = job->request.body.data();
    attr.requestDataSize = job->request.body.size();
  }
  Job* raw = job.release();
  attr.userData = raw;
  if (emscripten_fetch(&attr, raw->request.url.c_str()) == nullptr) {
    std::unique_ptr<Job> failed(raw);
    HttpResponse response;
    response.error = "the browser refused to fetch " + failed->request.url;
    Hand(std::move(failed->completion), std::move(response), failed->generation);
  }
}

std::string Downloader::SetExtraCertificateAuthorities(const std::filesystem::path& file) {
  // The browser verifies every https peer against its own authorities; a page cannot add one.
  if (file.empty()) return {};
  return "a page cannot add certificate authorities; the browser trusts its own";
}

std::size_t Downloader::InFlight() { return S().inFlight; }

// The browser answers between frames, when the page has handed it control back: waiting here
// could only hold that back. (Only a headless run waits, and a page is never one.)
void Downloader::WaitUntilIdle(double /*limitSeconds*/) {}

void Downloader::Reset() {
  ++S().generation;
  S().inFlight = 0;
}

}  // namespace platform::net
