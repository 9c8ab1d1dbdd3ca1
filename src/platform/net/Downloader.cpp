/*
 * Fetches over HTTP on one background thread, one request at a time, and delivers each answer
 * through the main-thread queue. Send puts a job in the worker's queue, Run takes it and calls
 * Exchange, and Hand queues the completion. Each job carries the generation current when it was
 * sent; Reset raises that number, so answers from before it are dropped. The worker's mutex guards
 * the queue, the running and stop flags and the authorities path, while the counters are atomic.
 */
#include "platform/net/Downloader.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "platform/core/LateLibrary.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace platform::net {
namespace {

struct Job {
  HttpRequest request;
  Downloader::Completion completion;
  std::uint64_t generation = 0;
};

struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  // Signalled after each exchange; WaitUntilIdle and Reset wait on it.
  std::condition_variable idle;
  std::deque<Job> jobs;
  std::thread thread;
  bool running = false;  // a job is being exchanged
  bool stop = false;
  std::atomic<std::uint64_t> generation{1};
  // Counts from Send until the main thread takes the answer, so a finished but undelivered request
  // is still included.
  std::atomic<std::size_t> inFlight{0};
  std::atomic<bool> allowLoopback{false};
  std::string extraAuthorities;  // under `mutex`; read by the worker for each exchange

  ~Worker() { Stop(); }

  // Drops the queued jobs and waits for the exchange in progress to end. It may run twice, from
  // the exit handler and then the destructor; the second call finds no thread left to join.
  void Stop() {
    {
      // Setting the flag under the lock keeps the worker from missing it between testing its
      // condition and going to sleep.
      std::lock_guard lock(mutex);
      stop = true;
      jobs.clear();
    }
    wake.notify_all();
    // A thread cannot join itself, hence the id check.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

struct Body {
  std::string text;
  std::size_t cap = 0;
  bool overCap = false;
  bool discard = false;
};

// libcurl calls this for each piece of the body. With a cap of 100 and 80 bytes kept, a piece of
// 20 fits but one of 30 ends the transfer. A discarded body is reported as taken without being
// stored or measured against the cap.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (body->discard) return n;
  if (body->text.size() + n > body->cap) {
    body->overCap = true;
    return 0;  // makes libcurl end the transfer with a write error
  }
  body->text.append(data, n);
  return n;
}

bool IsLoopbackHttp(std::string_view url) {
  constexpr std::string_view kPrefix = "http://127.0.0.1:";
  if (url.substr(0, kPrefix.size()) != kPrefix) return false;
  std::size_t i = kPrefix.size();
  const std::size_t digits = i;
  while (i < url.size() && url[i] >= '0' && url[i] <= '9') ++i;
  // Needs at least one digit, then the end or a slash: a port part of "8080/x" passes, "8080x" or
  // an empty one does not.
  return i > digits && (i == url.size() || url[i] == '/');
}

// libcurl is opened on the worker thread at the first exchange, not linked: with its TLS, SSH,
// LDAP and Kerberos libraries it is more than a third of the libraries the game would load,
// and the game has no use for any of them before its first download. Only the worker thread
// calls libcurl, so its global set-up runs there too.
struct Curl {
  // decltype only takes the function's type from the header, so naming it here creates no link
  // dependency.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  std::string error;  // why libcurl cannot be used; empty when it can
};

// The static is initialised once, so a failure is remembered and later exchanges report the same
// error without trying again.
const Curl& LoadCurl() {
  static const Curl curl = [] {
    Curl c;
    LateLibrary library("libcurl.so.4");
    library.Find("curl_global_init", c.global_init);
    library.Find("curl_easy_init", c.easy_init);
    library.Find("curl_easy_setopt", c.easy_setopt);
    library.Find("curl_easy_perform", c.easy_perform);
    library.Find("curl_easy_getinfo", c.easy_getinfo);
    library.Find("curl_easy_strerror", c.easy_strerror);
    library.Find("curl_easy_cleanup", c.easy_cleanup);
    library.Find("curl_slist_append", c.slist_append);
    library.Find("curl_slist_free_all", c.slist_free_all);
    c.error = library.Error();
    if (c.error.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      c.error = "libcurl could not start";
    // The TLS library libcurl has just set up cleans up at exit, and exit handlers run the last
    // registered first: registered after it, this one ends the worker thread (whose TLS state
    // the library frees when the thread ends) while the library is still there.
    if (c.error.empty()) std::atexit([] { TheWorker().Stop(); });
    return c;
  }();
  return curl;
}

// Does one blocking transfer. transportOk means that an answer arrived, whatever its status: a 404
// still sets it, with the code in status. Otherwise error says why.
HttpResponse Exchange(const HttpRequest& request, const std::string& extraAuthorities) {
  HttpResponse response;
  const Curl& lib = LoadCurl();
  if (!lib.error.empty()) {
    response.error = lib.error;
    return response;
  }
  CURL* curl = lib.easy_init();
  if (curl == nullptr) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  Body body{{}, request.maxBytes, false, request.discardBody};
  char errorText[CURL_ERROR_SIZE] = {};
  lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A redirect is returned as its own 3xx status, so the transfer does not move on to an address
  // that IsAllowed has not seen.
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, IsLoopbackHttp(request.url) ? "http" : "https");
  // Whole milliseconds: 2.5 seconds becomes 2500. The same limit applies to the connection phase
  // and to the whole transfer.
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
  // Refuses early when the server announces too large a size; Receive catches bodies whose size
  // was not announced.
  if (!request.discardBody)
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib.easy_setopt(curl, CURLOPT_USERAGENT, "bananorbit");
  // Said outright rather than left to the defaults: no setting of the game turns them off.
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // The file replaces the default bundle only; the system's folder of authorities
  // (CURLOPT_CAPATH, /etc/ssl/certs) is still searched, so both are trusted.
  if (!extraAuthorities.empty()) lib.easy_setopt(curl, CURLOPT_CAINFO, extraAuthorities.c_str());
  curl_slist* headers = nullptr;
  if (request.method == "POST") {
    headers = lib.slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so the request must outlive the transfer. The
    // explicit size lets the body contain zero bytes.
    lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  const CURLcode result = lib.easy_perform(curl);
  if (result == CURLE_OK) {
    response.transportOk = true;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_off_t retryAfter = -1;
    // libcurl gives 0 when the header is absent, and then the response keeps its default.
    if (lib.easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
      response.retryAfterSeconds = static_cast<long>(retryAfter);
    }
    response.body = std::move(body.text);
  } else if (body.overCap || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
  } else {
    // The buffer has the more specific text but may be left empty; the general text for the code
    // then stands in.
    response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(lib.easy_strerror(result));
  }
  // The handle refers to this list during the transfer, so it is freed only afterwards.
  if (headers != nullptr) lib.slist_free_all(headers);
  lib.easy_cleanup(curl);
  return response;
}

void Hand(Downloader::Completion completion, HttpResponse response, std::uint64_t generation) {
  MainThreadQueue::Enqueue([completion = std::move(completion), response = std::move(response), generation] {
    Worker& worker = TheWorker();
    // Checked again on the main thread, as Reset may have come after queueing. The count is left
    // alone then, because Reset has already zeroed it.
    if (generation != worker.generation.load()) return;
    // Lowered first, so a completion that reads InFlight does not count its own request.
    worker.inFlight.fetch_sub(1);
    if (completion) completion(response);
  });
}

void Run() {
  Worker& w = TheWorker();
  for (;;) {
    Job job;
    std::string extraAuthorities;
    {
      std::unique_lock lock(w.mutex);
      w.wake.wait(lock, [&] { return w.stop || !w.jobs.empty(); });
      if (w.stop) return;
      job = std::move(w.jobs.front());
      w.jobs.pop_front();
      w.running = true;
      // Copied under the lock so that the exchange can run without it, and Send need not wait for
      // the network.
      extraAuthorities = w.extraAuthorities;
    }
    HttpResponse response = Exchange(job.request, extraAuthorities);
    {
      std::lock_guard lock(w.mutex);
      w.running = false;
      // The check and the hand-over share one lock with clearing running: Reset cannot slip in
      // between, and whoever sees the worker idle knows the answer is already queued.
      if (job.generation == w.generation.load())
        Hand(std::move(job.completion), std::move(response), job.generation);
    }
    w.idle.notify_all();
  }
}

}  // namespace

bool Downloader::IsAllowed(std::string_view url) {
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and be refused as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  constexpr std::string_view kHttps = "https://";
  // The comparison is case-sensitive, so the scheme must be in lower case.
  if (url.substr(0, kHttps.size()) == kHttps) {
    const std::string_view rest = url.substr(kHttps.size());
    return !rest.empty() && rest.front() != '/';
  }
  return TheWorker().allowLoopback.load() && IsLoopbackHttp(url);
}

void Downloader::AllowLoopbackForTests(bool allow) { TheWorker().allowLoopback.store(allow); }

// Returns an empty string on success, else the reason. An empty path clears the setting, and so
// does a file that fails a check; an earlier file is not kept.
std::string Downloader::SetExtraCertificateAuthorities(const std::filesystem::path& file) {
  constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
  std::string why;
  if (!file.empty()) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
      why = "there is no such file";
    } else if (!std::filesystem::is_regular_file(status)) {
      why = "it is not a regular file";
    } else if (std::filesystem::file_size(file, error) > kMaxBytes || error) {
      why = "it is larger than 1 MiB";
    } else {
      std::ifstream in(file, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!in.good() && !in.eof()) {
        why = "it cannot be read";
      } else if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        why = "it holds no PEM certificate";
      }
    }
  }
  Worker& w = TheWorker();
  // Locked only after the file has been examined, so disk reads do not hold up the worker. The
  // next job taken uses the new path.
  std::lock_guard lock(w.mutex);
  w.extraAuthorities = why.empty() ? file.string() : std::string();
  return why;
}

void Downloader::Send(HttpRequest request, Completion completion) {
  Worker& w = TheWorker();
  // Raised before the address check because a refusal also goes through Hand, which lowers it.
  w.inFlight.fetch_add(1);
  const std::uint64_t generation = w.generation.load();
  if (!IsAllowed(request.url)) {
    HttpResponse refused;
    refused.error = "refused address (only https is fetched): " + request.url;
    // Even a refusal is queued, so the completion does not run inside Send.
    Hand(std::move(completion), std::move(refused), generation);
    return;
  }
  std::lock_guard lock(w.mutex);
  // Started by the first accepted request; the new thread waits for the mutex until the job is in
  // the queue.
  if (!w.thread.joinable()) w.thread = std::thread(&Run);
  w.jobs.push_back(Job{std::move(request), std::move(completion), generation});
  w.wake.notify_one();
}

std::size_t Downloader::InFlight() { return TheWorker().inFlight.load(); }

// Returns when the queue is empty or the limit has passed, without saying which. Completions still
// need the main-thread queue to run.
void Downloader::WaitUntilIdle(double limitSeconds) {
  Worker& w = TheWorker();
  std::unique_lock lock(w.mutex);
  w.idle.wait_for(lock, std::chrono::duration<double>(limitSeconds), [&] { return !w.running && w.jobs.empty(); });
}

void Downloader::Reset() {
  Worker& w = TheWorker();
  std::unique_lock lock(w.mutex);
  // Raised before the wait, so the exchange in progress finds its generation outdated and its
  // answer is not handed over. The wait lasts until that exchange ends.
  w.generation.fetch_add(1);
  w.jobs.clear();
  w.idle.wait(lock, [&] { return !w.running; });
  w.inFlight.store(0);
}

}  // namespace platform::net
