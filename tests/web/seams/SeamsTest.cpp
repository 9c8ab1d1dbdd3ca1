// The browser build's own seams, compiled to WebAssembly and run in a real page (seams.html,
// driven by tests/web/run.js): the libraries linked instead of opened, the standard library's
// gaps, work run aside without threads, the sound decoder, and the browser's answers (connection, motion,
// notifications, fetch, page errors). The page's address gives what the browser was set to:
//   seams.html?online=1&reduced=0&permission=granted
// and, with permission=default, answer=denied: the player is asked at a tap (the test taps the
// page) and refuses.
// Prints one line per check that failed and ends with "N passed, N failed".
#include <emscripten.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "localization/FribidiFunkcije.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundFileReader.hpp"
#include "platform/backend/sdl/FontconfigLibrary.hpp"
#include "platform/backend/sdl/OpenAlLibrary.hpp"
#include "platform/backend/sdl/SdlImageLibrary.hpp"
#include "platform/backend/sdl/SdlTtfLibrary.hpp"
#include "platform/core/Aside.hpp"
#include "platform/core/LateLibrary.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/CrashReports.hpp"
#include "platform/sdk/DesktopNotifier.hpp"
#include "platform/sdk/DesktopSystem.hpp"
#include "platform/web/Browser.hpp"

namespace {

int passed = 0;
int failed = 0;

// A failure is counted and printed but does not stop the run, so one run shows all that is broken.
void Check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
  }
}

// The page's settings, from its address.
struct Expected {
  bool online = true;
  bool reduced = false;
  std::string permission = "default";
  std::string answer;  // the permission after the question at a tap; empty: not asked
  std::string origin;
};

// clang-format off
EM_JS(char*, seams_query, (), {
  var q = new URLSearchParams(location.search);
  var text = [q.get("online") || "1", q.get("reduced") || "0", q.get("permission") || "default", q.get("answer") || "", location.origin + "/"].join("\n");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// Gives 0 as well when the page has no record of notes at all, so the caller needs no separate
// test.
EM_JS(int, seams_note_shown, (unsigned id), {
  return Module.bananorbitNotes && Module.bananorbitNotes.shown[id] ? 1 : 0;
});
// Thrown from a timer, the error has no caller that could catch it and reaches the page as an
// uncaught one; thrown directly, it would unwind through StartCrash.
EM_JS(void, seams_throw_later, (), {
  setTimeout(function() { throw new Error("seams: a page error on purpose"); }, 0);
});
// Leaves the totals on the window for whatever drives the page. It is called last, so the object's
// presence also says that the run is over.
EM_JS(void, seams_done, (int passed, int failed), {
  window.seamsResult = { passed: passed, failed: failed };
});
// clang-format on

Expected ReadExpected() {
  // The text holds five lines in the fixed order read here; "?online=0&permission=granted" gives
  // "0", "0", "granted", an empty line and the origin. A new setting has to be added at the same
  // place on both sides. The memory comes from _malloc and is freed here, after the stream has
  // copied it.
  char* text = seams_query();
  std::istringstream in(text);
  std::free(text);
  Expected e;
  std::string line;
  std::getline(in, line);
  e.online = line == "1";
  std::getline(in, line);
  e.reduced = line == "1";
  std::getline(in, e.permission);
  std::getline(in, e.answer);
  std::getline(in, e.origin);
  return e;
}

void LinkedLibraries() {
  // Every function the game asks each library for is in the table of linked ones.
  Check(platform::LoadSdlTtf(platform::kSdlTtfSoname).error.empty(),
        "SDL_ttf: " + platform::LoadSdlTtf(platform::kSdlTtfSoname).error);
  Check(platform::LoadSdlImage(platform::kSdlImageSoname).error.empty(),
        "SDL_image: " + platform::LoadSdlImage(platform::kSdlImageSoname).error);
  Check(platform::LoadOpenAl(platform::kOpenAlSoname).error.empty(),
        "OpenAL: " + platform::LoadOpenAl(platform::kOpenAlSoname).error);
  Check(platform::LoadFontconfig(platform::kFontconfigSoname).error.empty(),
        "fontconfig: " + platform::LoadFontconfig(platform::kFontconfigSoname).error);
  Check(lokalizacija::UcitajFribidi(lokalizacija::kFribidiSoname).greska.empty(),
        "FriBidi: " + lokalizacija::UcitajFribidi(lokalizacija::kFribidiSoname).greska);
  // What the page does not have says so, and a name the table lacks is not found.
  for (const char* absent : {"libcurl.so.4", "libgio-2.0.so.0", "libSDL2_ttf.so"}) {
    platform::LateLibrary library(absent);
    // Starts as null and must still be null after the failed lookup, so a caller cannot end up
    // with a stray pointer.
    void (*f)() = nullptr;
    Check(!library.Find("anything", f) && f == nullptr && !library.Error().empty(),
          std::string(absent) + " is reported as present");
  }
  platform::LateLibrary ttf(platform::kSdlTtfSoname);
  void (*f)() = nullptr;
  // The error has to name the function, otherwise a failed load would not tell which entry the
  // table lacks.
  Check(!ttf.Find("TTF_NoSuchFunction", f) && ttf.Error().find("TTF_NoSuchFunction") != std::string::npos,
        "a function missing from the table is found: " + ttf.Error());
}

void StandardLibraryGaps() {
  struct Read {
    const char* text;
    std::chars_format format;
    std::errc error;
    std::size_t used;  // characters read
    double value;
  };
  // The rows follow the standard's rules for from_chars. "1e3" is 1000 in the general format, but
  // fixed knows no exponent and stops after the "1". "0x10" ends after the "0", and neither a plus
  // sign nor a leading space is taken. "1e999" is consumed whole, all 5 characters, although its
  // value does not fit.
  const Read reads[] = {
      {"1.5", std::chars_format::general, std::errc{}, 3, 1.5},
      {"-0.25x", std::chars_format::general, std::errc{}, 5, -0.25},
      {"1e3", std::chars_format::general, std::errc{}, 3, 1000},
      {"1e3", std::chars_format::fixed, std::errc{}, 1, 1},
      {"+1", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {" 1", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {"abc", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {"", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {"0x10", std::chars_format::general, std::errc{}, 1, 0},
      {"1e999", std::chars_format::general, std::errc::result_out_of_range, 5, 0},
  };
  for (const Read& r : reads) {
    double d = 0;
    const char* end = r.text + std::strlen(r.text);
    const auto [ptr, ec] = std::from_chars(r.text, end, d, r.format);
    // `used` is compared unless nothing could be read, and the value only on success, since an
    // out-of-range result leaves the variable as it was.
    const bool ok = ec == r.error && (ec == std::errc::invalid_argument || ptr == r.text + r.used) &&
                    (ec != std::errc{} || d == r.value);
    Check(ok, std::string("from_chars(\"") + r.text + "\") read " + std::to_string(ptr - r.text) +
                  " characters as " + std::to_string(d) + ", error " + std::to_string(static_cast<int>(ec)));
    float f = 0;
    const auto fr = std::from_chars(r.text, end, f, r.format);
    // Narrowing the expected value loses nothing here: the numbers read successfully in the table,
    // such as 1.5 and -0.25, are exact as floats.
    Check(fr.ec == r.error && (fr.ec != std::errc{} || f == static_cast<float>(r.value)),
          std::string("from_chars(float, \"") + r.text + "\")");
  }
  // The shortest text that reads back as the same value.
  for (double v :
       {0.1, 1.0 / 3.0, -2.5, 1e-7, 123456789.0, 5e-324, std::numeric_limits<double>::max(), 0.0}) {
    char text[64];
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, v);
    // -1 is not among the values tried, so a from_chars that leaves the variable alone fails the
    // check. The values include the smallest positive double, 5e-324, and the largest.
    double back = -1;
    std::from_chars(text, ptr, back);
    Check(ec == std::errc{} && back == v, "to_chars(" + std::string(text, ptr) + ") does not read back");
  }
  for (float v : {0.1f, 1.0f / 3.0f, 16777216.0f, -1e-30f}) {
    char text[32];
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, v);
    float back = -1;
    std::from_chars(text, ptr, back);
    Check(ec == std::errc{} && back == v,
          "to_chars(float " + std::string(text, ptr) + ") does not read back");
  }
  char shortText[12];
  // Catches a float version that goes through double: 0.1f widened prints as 0.10000000149011612,
  // which is not the shortest text and does not even fit these 12 characters.
  const std::string pointOne(shortText, std::to_chars(shortText, shortText + sizeof shortText, 0.1f).ptr);
  Check(pointOne == "0.1", "to_chars(0.1f) is " + pointOne + ", not the shortest text");
  char tiny[3];
  // "0.125" needs five characters and the buffer has three.
  Check(std::to_chars(tiny, tiny + sizeof tiny, 0.125).ec == std::errc::value_too_large,
        "to_chars into too small a buffer did not say so");
  // 1.0f has sign 0, exponent 127 and an empty fraction, which makes 0x3f800000. For -2.0f the
  // sign bit is set and the exponent is 128, giving 0xc0000000.
  Check(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast(1.0f)");
  Check(std::bit_cast<float>(0xc0000000u) == -2.0f, "bit_cast to float");
}

void WorkAside() {
  // The check below holds only where work runs inside the call, so a build with threads is stopped
  // at compile time.
  static_assert(!platform::kHasThreads, "the page has no threads");
  auto value = platform::RunAside([] { return 42; });
  // A wait of zero seconds only looks. A future with postponed work would say `deferred`, so
  // `ready` shows that the work has already run. get() is reached only then, and cannot block the
  // page.
  Check(value.wait_for(std::chrono::seconds(0)) == std::future_status::ready && value.get() == 42,
        "work run aside is not done at once");
  // Called outside the try block on purpose of the check: the exception must travel in the future
  // and come out at get(), not here.
  auto thrown = platform::RunAside([]() -> int { throw std::runtime_error("aside"); });
  bool caught = false;
  try {
    thrown.get();
  } catch (const std::runtime_error& e) {
    caught = std::string(e.what()) == "aside";
  }
  Check(caught, "an exception of work run aside does not reach the future");
}

void SoundDecoder() {
  // The game's clips are Ogg Vorbis, read without libsndfile in the page.
  const auto clip = platform::AudioClip::Load("/klik.ogg", "klik");
  // sampleRate / 100 is the number of frames in 10 ms: at 44100 Hz that is 441, or 882 samples for
  // two channels. The check asks for at least that much sound.
  Check(clip != nullptr && clip->channels >= 1 && clip->sampleRate >= 8000 &&
            clip->samples.size() >= static_cast<std::size_t>(clip->sampleRate / 100) * clip->channels,
        "an Ogg Vorbis clip was not decoded");
  { std::ofstream("/not-a-clip.ogg") << "RIFF....WAVEfmt this is no Vorbis"; }
  // The file begins like a WAV file and is named .ogg, so this shows that the content decides and
  // not the name.
  Check(platform::AudioClip::Load("/not-a-clip.ogg", "x") == nullptr,
        "a file that is no Vorbis was taken as a clip");
  Check(platform::AudioClip::Load("/missing.ogg", "x") == nullptr, "a missing file was taken as a clip");

  // A clip above the streaming length is only checked when loaded and then read while it plays:
  // the reader gives the frames decoding it whole gives, and again from the start after a rewind.
  const auto streamed = platform::AudioClip::Load("/klik.ogg", "klik", 0.0);
  // A limit of 0.0 puts even this short clip above the streaming length. No samples are kept then,
  // yet the frame count must match the clip decoded whole, where `samples` counts each channel
  // separately.
  Check(streamed != nullptr && streamed->Streamed() && streamed->samples.empty() && clip != nullptr &&
            streamed->frames * streamed->channels == static_cast<std::int64_t>(clip->samples.size()),
        "a clip above the streaming length was not kept as a stream of its whole length");
  std::string error;
  const auto reader = platform::SoundFileReader::Open("/klik.ogg", error);
  Check(reader != nullptr && clip != nullptr && reader->Channels() == clip->channels,
        "the streaming reader did not open an Ogg Vorbis clip: " + error);
  if (reader != nullptr && clip != nullptr && reader->Channels() == clip->channels) {
    const auto channels = static_cast<std::size_t>(clip->channels);
    constexpr std::int64_t kFrames = 1000;  // smaller than the decoder's pages, so reads end mid-page
    // Read counts in frames while the buffer holds samples, so 1000 frames of a stereo clip need
    // room for 2000.
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(kFrames) * channels);
    std::vector<std::int16_t> read;
    std::int64_t got = 0;
    // Ends on 0 and on a negative result alike; the check after it demands 0, so a read that broke
    // off does not pass for the end of the clip.
    while ((got = reader->Read(chunk.data(), kFrames)) > 0) {
      read.insert(read.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * clip->channels);
    }
    Check(got == 0 && read == clip->samples, "the streamed frames differ from the clip decoded whole");
    // A failed rewind becomes -1, so one check covers both. The first chunk is enough here, as the
    // whole clip has been compared above.
    got = reader->Rewind() ? reader->Read(chunk.data(), kFrames) : -1;
    Check(got > 0 && std::equal(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * clip->channels,
                                clip->samples.begin()),
          "after a rewind the reader does not start again from the first frame");
  }
  // `error` was used for the earlier Open; text left in it would satisfy the check that a reason
  // is given.
  error.clear();
  Check(platform::SoundFileReader::Open("/not-a-clip.ogg", error) == nullptr && !error.empty(),
        "the streaming reader took a file that is no Vorbis, or gave no reason");
  Check(platform::AudioClip::Load("/not-a-clip.ogg", "x", 0.0) == nullptr,
        "a file that is no Vorbis was taken as a streamed clip");
}

// Has to run before StartNotification, because the player's answer to that request may change the
// permission compared here.
void BrowserState(const Expected& e) {
  Check(platform::web::Online() == e.online, "navigator.onLine is not what the browser was set to");
  Check(platform::HasNetworkConnection() == e.online, "the game's network check does not follow the browser");
  Check(platform::DesktopPrefersReducedMotion().value_or(false) == e.reduced,
        "the wish for less motion does not follow the browser");
  Check(platform::web::NotificationPermission() == e.permission,
        "notification permission is " + platform::web::NotificationPermission() + ", not " + e.permission);
}

// The checks that need the browser to answer: each starts, and `Done` says when all have ended.
struct Later {
  std::unique_ptr<platform::sdk::DesktopNotifier> notifier;
  int answers = 0;
  int expectedAnswers = 0;
  // Kept apart from shownId, because an answer can also be a refusal, which comes with the id 0.
  bool notificationAnswered = false;
  std::uint32_t shownId = 0;
  // Must lie under the folder StartCrash hands to the crash reporter, or CrashReportText finds
  // nothing and the run waits out its time limit.
  std::filesystem::path crashFolder = "/tmp/seams-data/crashes";
  double started = 0;
  bool finished = false;
};
Later later;

void StartDownloads(const Expected& e) {
  using platform::net::Downloader;
  using platform::net::HttpRequest;
  using platform::net::HttpResponse;
  Downloader::AllowLoopbackForTests(true);
  const std::string base = "http://127.0.0.1:" + e.origin.substr(e.origin.rfind(':') + 1);
  struct Case {
    std::string url;
    std::size_t maxBytes;
    std::function<void(const HttpResponse&)> check;
  };
  if (!e.online) {
    // Offline, the browser answers at once with a failure: never a hang, never a success.
    later.expectedAnswers += 1;
    HttpRequest request;
    // The same file is fetched successfully in the online cases, so a failure here comes from
    // being offline and not from the address.
    request.url = base + "sizes.json";
    request.timeoutSeconds = 5;
    Downloader::Send(request, [](const HttpResponse& r) {
      Check(!r.transportOk && !r.error.empty(),
            "offline, a download did not fail: status " + std::to_string(r.status));
      ++later.answers;
    });
    return;
  }
  const std::vector<Case> cases = {
      {base + "sizes.json", 64 * 1024,
       [](const HttpResponse& r) {
         Check(r.Ok() && r.status == 200 && r.body.find("firstVisitBrotli") != std::string::npos,
               "GET sizes.json: status " + std::to_string(r.status) + ", error " + r.error);
       }},
      {base + "no-such-file", 64 * 1024,
       [](const HttpResponse& r) {
         Check(r.transportOk && r.status == 404 && !r.Ok(),
               "a 404 is not an answered exchange: transport " + std::to_string(r.transportOk) + ", status " +
                   std::to_string(r.status) + ", error " + r.error);
       }},
      {base + "sizes.json", 10,
       [](const HttpResponse& r) {
         // The file and address are those of the first case; only the limit of 10 bytes differs,
         // so the failure can be laid to the cap.
         Check(!r.transportOk && r.error.find("larger than 10 bytes") != std::string::npos,
               "a body over the cap was handed over: " + r.error);
       }},
      {"http://example.com/refused", 64 * 1024,
       [](const HttpResponse& r) {
         // The reason is checked as well as the failure, so an unreachable network does not pass
         // for a refusal.
         Check(!r.transportOk && r.error.find("refused address") != std::string::npos,
               "an outside http address was not refused: " + r.error);
       }},
  };
  later.expectedAnswers += static_cast<int>(cases.size());
  for (const Case& c : cases) {
    HttpRequest request;
    request.url = c.url;
    request.maxBytes = c.maxBytes;
    request.timeoutSeconds = 5;
    // The check is copied into the callback, because `cases` is gone once this function returns
    // and an answer may come frames later.
    Downloader::Send(request, [check = c.check](const HttpResponse& r) {
      check(r);
      ++later.answers;
    });
  }
}

void StartNotification() {
  later.notifier = platform::sdk::DesktopNotifier::Connect();
  Check(later.notifier != nullptr, "the page's notifier did not connect");
  // The failure is already counted. Where an answer is expected, notificationAnswered then stays
  // false and Frame goes on to its time limit.
  if (!later.notifier) return;
  later.notifier->Notify("Bananorbit", "", "A reminder", "The monkeys are waiting", [](std::uint32_t id) {
    later.notificationAnswered = true;
    later.shownId = id;
  });
}

void StartCrash() {
  std::filesystem::create_directories("/tmp/seams-data");
  // The reporter has to be in place before the error is thrown, and the error itself comes only
  // after main has given control back to the page.
  platform::sdk::CrashReports::Start("/tmp/seams-data");
  seams_throw_later();
}

// Returns the first file found, since the run causes one error on purpose. With the error code a
// missing folder gives an empty loop instead of an exception, and the empty text tells Frame that
// no report is there yet.
std::string CrashReportText() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(later.crashFolder, ec)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return {};
}

// Global because the main loop calls Frame without arguments; main fills it before anything reads
// it.
Expected expected;

// Called once per browser frame. It gives queued work a turn, sees whether the awaited answers are
// in, and after that or after ten seconds makes the final checks and ends the loop.
void Frame() {
  if (later.finished) return;
  platform::MainThreadQueue::RunPending();
  if (later.notifier) later.notifier->Process();
  // With permission "default" and no answer planned, the reminder is meant to stay unanswered, so
  // waiting for it would use up the whole time limit. With "default" and answer=denied it does
  // wait, for the tap.
  const bool waitsForNotification =
      (expected.permission != "default" || !expected.answer.empty()) && !later.notificationAnswered;
  const bool done =
      later.answers >= later.expectedAnswers && !waitsForNotification && !CrashReportText().empty();
  // Past 10000 ms the run goes on even though something is missing, and the checks below report
  // what it was.
  if (!done && emscripten_get_now() - later.started < 10000) return;
  later.finished = true;
  // Equality, while `done` accepts more: a callback that came twice would end the wait but fail
  // here.
  Check(later.answers == later.expectedAnswers, "downloads answered: " + std::to_string(later.answers) +
                                                    " of " + std::to_string(later.expectedAnswers));
  if (expected.permission == "granted") {
    // The id alone is the notifier's word; the page is asked as well whether it has shown a note
    // with that id.
    Check(later.notificationAnswered && later.shownId != 0 && seams_note_shown(later.shownId) == 1,
          "allowed, the reminder was not shown");
  } else if (expected.permission == "denied" || expected.answer == "denied") {
    // A refusal set beforehand and one given at the tap must look the same from here: the callback
    // has run, with id 0.
    Check(later.notificationAnswered && later.shownId == 0, "refused, the reminder was reported as shown");
    Check(platform::web::NotificationPermission() == "denied",
          "after the answer the permission is " + platform::web::NotificationPermission());
  } else {
    // Looked at only when the other answers are in, so the reminder has had those frames in which
    // it could wrongly have been answered.
    Check(!later.notificationAnswered, "not asked yet, the reminder did not wait for the player's answer");
  }
  const std::string report = CrashReportText();
  Check(report.find("error: page error: ") != std::string::npos &&
            report.find("a page error on purpose") != std::string::npos,
        "a page error left no crash report: \"" + report.substr(0, 200) + "\"");
  std::printf("%d passed, %d failed\n", passed, failed);
  // The totals must be out before seams_done announces the end, as the page may be closed after
  // that.
  std::fflush(stdout);
  emscripten_cancel_main_loop();
  seams_done(passed, failed);
}

}  // namespace

int main() {
  expected = ReadExpected();
  LinkedLibraries();
  StandardLibraryGaps();
  WorkAside();
  SoundDecoder();
  BrowserState(expected);
  // Taken before the first request goes out, so the ten seconds in Frame cover all that is started
  // below.
  later.started = emscripten_get_now();
  StartDownloads(expected);
  StartNotification();
  StartCrash();
  // The first 0 runs Frame at the browser's own pace, and the second lets this call return. main
  // then ends while the loop lives on, which is why the state Frame needs is global.
  emscripten_set_main_loop(&Frame, 0, 0);
  return 0;
}
