// The downloader: real exchanges with the tests' server on 127.0.0.1 (good, bad, slow, huge and
// failing answers), answers handed over on the main thread, and the addresses it refuses.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "HttpTestServer.hpp"
#include "TempDir.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/net/Downloader.hpp"

namespace {

using platform::net::Downloader;
using platform::net::HttpRequest;
using platform::net::HttpResponse;
using namespace std::chrono_literals;

// The downloader and the main-thread queue are shared by the whole process, so each test starts
// from a reset state, and loopback addresses are allowed only between SetUp and TearDown.
class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Downloader::Reset();
    platform::MainThreadQueue::Clear();
    Downloader::AllowLoopbackForTests(true);
  }
  void TearDown() override {
    Downloader::Reset();
    Downloader::AllowLoopbackForTests(false);
  }

  // Sends and runs the main-thread queue (as frames would) until the answer came, at most 10 s.
  static std::optional<HttpResponse> Exchange(HttpRequest request) {
    std::optional<HttpResponse> answer;
    // The thread that runs the test stands in for the main thread, as it is the one that runs the
    // queue below.
    const std::thread::id main = std::this_thread::get_id();
    bool onMain = false;
    Downloader::Send(std::move(request), [&](const HttpResponse& r) {
      answer = r;
      onMain = std::this_thread::get_id() == main;
    });
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The callback runs from inside RunPending. Without that call the loop would wait out its full
    // 10 s, and without the sleep it would spin.
    while (!answer && std::chrono::steady_clock::now() < until) {
      platform::MainThreadQueue::RunPending();
      std::this_thread::sleep_for(2ms);
    }
    // Passes when no answer came at all, which leaves that failure to the caller's own assertion.
    EXPECT_TRUE(!answer || onMain) << "the answer is handed over on the main thread";
    return answer;
  }

  // As a member it outlives TearDown, so the downloader is reset while the server still exists.
  harness::HttpTestServer server;
};

TEST_F(DownloaderTest, AnswersOfEveryKindArriveOnTheMainThreadAsTheyWere) {
  server.Set("/good", {200, R"({"rates":{"USD":1.1}})"});
  server.Set("/bad", {500, "oops"});
  // The delay of 3000 ms is longer than the 1 s timeout each request sets below, so this one has
  // to time out.
  server.Set("/slow", {200, "late", "text/plain", 3000ms});
  // 300 * 1024 is 307200 bytes, well over the limit of 65536 named in the expected error.
  server.Set("/huge", {200, std::string(300 * 1024, 'x')});
  // The last field makes the exchange fail although a status of 200 is set, so its case expects
  // status 0.
  server.Set("/failing", {200, "", "text/plain", 0ms, true});
  struct Case {
    const char* path;
    bool transportOk;
    long status;
    const char* body;
    const char* error;
  };
  // An HTTP error such as 404 or 500 is still a delivered answer, with transportOk true and its
  // body intact. A failed transport reports status 0 instead. The error column holds a fragment to
  // search for, so "imed out" matches both "Timed out" and "timed out".
  const Case cases[] = {
      {"/good", true, 200, R"({"rates":{"USD":1.1}})", ""},
      {"/bad", true, 500, "oops", ""},
      {"/missing", true, 404, "not found", ""},
      {"/slow", false, 0, "", "imed out"},
      {"/huge", false, 0, "", "larger than 65536 bytes"},
      {"/failing", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest request;
    request.url = server.Url(c.path);
    request.timeoutSeconds = 1.0;
    const auto answer = Exchange(request);
    ASSERT_TRUE(answer) << "an answer came within 10 s";
    EXPECT_EQ(answer->transportOk, c.transportOk) << answer->error;
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_NE(answer->error.find(c.error), std::string::npos) << answer->error;
    // Whatever fragment the case names, a failed transport must carry some message.
    if (!c.transportOk) {
      EXPECT_FALSE(answer->error.empty());
    }
  }
  // Requests that timed out or were cut off must leave the count as well, not just those that
  // succeeded.
  EXPECT_EQ(Downloader::InFlight(), 0u);
}

TEST_F(DownloaderTest, APostCarriesItsBody) {
  server.Set("/batch", {204, ""});
  HttpRequest request;
  request.url = server.Url("/batch");
  request.method = "POST";
  request.body = R"({"events":[]})";
  const auto answer = Exchange(request);
  ASSERT_TRUE(answer);
  // Ok covers more than 200: a 204 without content counts too.
  EXPECT_TRUE(answer->Ok());
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"events":[]})");
}

TEST_F(DownloaderTest, OnlyHttpsAndTheTestsOwnLoopbackAreFetched) {
  EXPECT_TRUE(Downloader::IsAllowed("https://example.org/latest.json"));
  EXPECT_TRUE(Downloader::IsAllowed(server.Url("/x")));
  for (const char* refused :
       {"http://example.org/latest.json", "https:///nohost", "ftp://127.0.0.1/x", "https://exa mple.org/",
        "http://127.0.0.1.evil.org:80/", "file:///etc/passwd", ""}) {
    EXPECT_FALSE(Downloader::IsAllowed(refused)) << refused;
  }
  Downloader::AllowLoopbackForTests(false);
  EXPECT_FALSE(Downloader::IsAllowed(server.Url("/x")))
      << "without the tests' allowance, plain http is refused";
  HttpRequest request;
  request.url = server.Url("/good");
  // A refused request is answered through the same callback as a sent one, so a caller waiting for
  // its answer is not left hanging.
  const auto answer = Exchange(request);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  EXPECT_NE(answer->error.find("refused"), std::string::npos);
  EXPECT_EQ(server.RequestCount("/good"), 0u) << "nothing was sent";
}

TEST_F(DownloaderTest, AnswersOfAnEarlierRunAreDropped) {
  server.Set("/slow", {200, "late", "text/plain", 300ms});
  bool answered = false;
  HttpRequest request;
  request.url = server.Url("/slow");
  Downloader::Send(request, [&](const HttpResponse&) { answered = true; });
  // The order of times matters: 50 ms lets the request get under way, Reset comes before the
  // server's 300 ms are over, and the full second of running the queue afterwards gives a late
  // answer time to show up.
  std::this_thread::sleep_for(50ms);
  Downloader::Reset();
  const auto until = std::chrono::steady_clock::now() + 1s;
  while (std::chrono::steady_clock::now() < until) {
    platform::MainThreadQueue::RunPending();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(answered);
}

// Over https the server must prove itself: its certificate has to chain to an authority the
// downloader trusts (the system's, or the file that config.json names) and name the address's
// host. Trusting an extra authority adds it; it turns no check off.
TEST_F(DownloaderTest, HttpsAnswersComeOnlyFromAServerThatProvesItself) {
  harness::TempDir dir;
  harness::HttpTestServer trusted{harness::HttpTestServer::Tls{}};
  harness::HttpTestServer otherHost{harness::HttpTestServer::Tls{"other.invalid"}};
  harness::HttpTestServer otherAuthority{harness::HttpTestServer::Tls{}};
  const auto authority = dir.Path() / "authority.pem";
  std::ofstream(authority) << trusted.AuthorityPem() << otherHost.AuthorityPem();
  for (harness::HttpTestServer* s : {&trusted, &otherHost, &otherAuthority}) s->Set("/latest.json", {200, "{}"});

  struct Case {
    const char* what;
    harness::HttpTestServer& server;
    bool trustTheFile;
    bool delivered;
  };
  const Case cases[] = {
      {"its authority is trusted and it names 127.0.0.1", trusted, true, true},
      {"the same server with only the system's authorities", trusted, false, false},
      {"a trusted authority, a certificate for another host", otherHost, true, false},
      {"an authority nobody trusts", otherAuthority, true, false},
  };
  Downloader::AllowLoopbackForTests(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Downloader::SetExtraCertificateAuthorities(c.trustTheFile ? authority : ""), "");
    HttpRequest request;
    request.url = c.server.Url("/latest.json");
    ASSERT_EQ(request.url.rfind("https://127.0.0.1:", 0), 0u);
    const auto answer = Exchange(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Ok(), c.delivered) << answer->error;
    if (!c.delivered) {
      EXPECT_FALSE(answer->transportOk);
      EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
    }
  }
  EXPECT_EQ(trusted.RequestCount("/latest.json"), 1u);
  EXPECT_EQ(otherHost.RequestCount("/latest.json") + otherAuthority.RequestCount("/latest.json"), 0u)
      << "nothing was sent to a server that did not prove itself";
  Downloader::SetExtraCertificateAuthorities("");
}

TEST_F(DownloaderTest, AnAuthoritiesFileThatCannotBeUsedIsRefusedWithItsReason) {
  harness::TempDir dir;
  std::ofstream(dir.Path() / "empty.pem") << "";
  std::ofstream(dir.Path() / "key.pem") << "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
  std::ofstream(dir.Path() / "huge.pem") << "-----BEGIN CERTIFICATE-----\n" << std::string(1024 * 1024, 'A');
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir.Path() / "missing.pem", "there is no such file"},
      {dir.Path(), "it is not a regular file"},
      {dir.Path() / "empty.pem", "it holds no PEM certificate"},
      {dir.Path() / "key.pem", "it holds no PEM certificate"},
      {dir.Path() / "huge.pem", "it is larger than 1 MiB"},
  };
  harness::HttpTestServer tls{harness::HttpTestServer::Tls{}};
  tls.Set("/x", {200, "{}"});
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(Downloader::SetExtraCertificateAuthorities(file), why);
  }
  HttpRequest request;
  request.url = tls.Url("/x");
  const auto answer = Exchange(request);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->Ok()) << "a refused file trusts nothing more";
}

// libcurl is not linked: the first exchange opens it, so a start that downloads nothing never
// loads it or the many libraries it needs. Checked in a fresh process, where no earlier test
// has exchanged anything.
TEST(DownloaderStartTest, LibcurlIsOpenedByTheFirstExchangeAndNotBefore) {
  // The "threadsafe" style starts the test program anew for the child instead of only forking, so
  // a libcurl loaded by an earlier test is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells what went wrong: 2 means libcurl was loaded before any exchange, 3 a
  // missing or wrong answer, 4 an answer without libcurl.so.4 being loaded. RTLD_NOLOAD asks
  // whether the library is already there without loading it. std::_Exit ends the child at once,
  // without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        const auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
        if (loaded()) std::_Exit(2);
        harness::HttpTestServer server;
        server.Set("/good", {200, "yes"});
        Downloader::AllowLoopbackForTests(true);
        std::optional<HttpResponse> answer;
        HttpRequest request;
        request.url = server.Url("/good");
        Downloader::Send(request, [&](const HttpResponse& r) { answer = r; });
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!answer && std::chrono::steady_clock::now() < until) {
          platform::MainThreadQueue::RunPending();
          std::this_thread::sleep_for(2ms);
        }
        if (!answer || answer->status != 200 || answer->body != "yes") std::_Exit(3);
        std::_Exit(loaded() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
