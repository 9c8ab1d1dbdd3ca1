#include "platform/render/LineBreaks.hpp"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <mutex>

#include "platform/core/LateLibrary.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/FontRuns.hpp"

namespace platform {
namespace {

constexpr const char* kUnibreakSoname = "libunibreak.so.1";
constexpr const char* kThaiSoname = "libthai.so.0";

// libunibreak and libthai through the functions of their own headers.
struct Breakers {
  decltype(&init_linebreak) initLinebreak = nullptr;
  decltype(&set_linebreaks_utf8) setLinebreaksUtf8 = nullptr;
  decltype(&th_brk_new) thaiNew = nullptr;
  decltype(&th_brk_wc_find_breaks) thaiFindBreaks = nullptr;
  ThBrk* thai = nullptr;      // libthai's breaker with its dictionary; null without it
  std::mutex thaiInUse;       // a breaker keeps its work state: one line at a time
  std::string unibreakError;  // empty when libunibreak can be used
  std::string thaiError;      // empty when libthai can be used
};

Breakers& OpenBreakers() {
  static Breakers* breakers = [] {
    auto* b = new Breakers;  // kept for the life of the process, as the libraries are
    LateLibrary unibreak(kUnibreakSoname);
    unibreak.Find("init_linebreak", b->initLinebreak);
    unibreak.Find("set_linebreaks_utf8", b->setLinebreaksUtf8);
    b->unibreakError = unibreak.Error();
    if (b->unibreakError.empty()) {
      b->initLinebreak();
    } else {
      b->setLinebreaksUtf8 = nullptr;
      Log::Error("text: " + b->unibreakError +
                 "; lines break only after spaces and between Chinese, Japanese and Korean characters");
    }
    LateLibrary thai(kThaiSoname);
    thai.Find("th_brk_new", b->thaiNew);
    thai.Find("th_brk_wc_find_breaks", b->thaiFindBreaks);
    b->thaiError = thai.Error();
    if (b->thaiError.empty()) {
      // Null: the dictionary the library was built with (libthai-data's).
      b->thai = b->thaiNew(nullptr);
      if (b->thai == nullptr) b->thaiError = "libthai's word dictionary cannot be read";
    }
    if (!b->thaiError.empty()) {
      b->thaiFindBreaks = nullptr;
      Log::Error("text: " + b->thaiError + "; Thai lines break only at spaces");
    }
    return b;
  }();
  return *breakers;
}

bool IsThai(char32_t c) { return c >= 0x0E01 && c <= 0x0E5B; }

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Ideographs, kana and Hangul syllables: Chinese and Japanese may break around each.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Signs that may not begin a line: closing punctuation, the prolonged sound mark and small kana.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSigns =
      U"!),.:;?]}\u2019\u201D\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019"
      U"\u309D\u309E\u30FB\u30FC\u30FD\u30FE\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";
  return kSigns.find(c) != std::u32string_view::npos;
}

// Signs that may not end a line: opening punctuation.
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSigns =
      U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\uFF08\uFF3B\uFF5B";
  return kSigns.find(c) != std::u32string_view::npos;
}

struct Character {
  char32_t code;
  std::size_t offset;
};

std::vector<Character> Characters(std::string_view line) {
  std::vector<Character> characters;
  for (std::size_t i = 0; i < line.size();) {
    const auto [code, length] = DecodeUtf8(line, i);
    characters.push_back({code, i});
    i += length;
  }
  return characters;
}

// Breaks libthai finds inside each run of Thai letters, added to `breaks`.
void AddThaiBreaks(Breakers& b, const std::vector<Character>& characters, std::vector<std::size_t>& breaks) {
  for (std::size_t i = 0; i < characters.size();) {
    if (!IsThai(characters[i].code)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    std::wstring run;
    while (end < characters.size() && IsThai(characters[end].code)) {
      run += static_cast<wchar_t>(characters[end].code);
      ++end;
    }
    std::vector<int> positions(run.size() + 1);
    int found = 0;
    {
      const std::lock_guard<std::mutex> lock(b.thaiInUse);
      found = b.thaiFindBreaks(b.thai, run.c_str(), positions.data(), positions.size());
    }
    for (int k = 0; k < found; ++k) {
      const auto at = static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]);
      if (at > 0 && at < run.size()) breaks.push_back(characters[i + at].offset);
    }
    i = end;
  }
}

}  // namespace

std::vector<std::size_t> SimpleLineBreaks(std::string_view line) {
  const std::vector<Character> characters = Characters(line);
  std::vector<std::size_t> breaks;
  for (std::size_t i = 1; i < characters.size(); ++i) {
    const char32_t before = characters[i - 1].code;
    const char32_t after = characters[i].code;
    if (IsSpace(after)) continue;
    const bool afterSpaces = IsSpace(before);
    const bool aroundCjk = (IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before);
    if (afterSpaces || aroundCjk) breaks.push_back(characters[i].offset);
  }
  return breaks;
}

std::vector<std::size_t> LineBreaks(std::string_view line) {
  Breakers& b = OpenBreakers();
  if (line.size() < 2) return {};
  std::vector<std::size_t> breaks;
  if (b.setLinebreaksUtf8 == nullptr) {
    breaks = SimpleLineBreaks(line);
  } else {
    // brks[i] says whether the line may break after byte i.
    std::vector<char> after(line.size());
    b.setLinebreaksUtf8(reinterpret_cast<const utf8_t*>(line.data()), line.size(), nullptr, after.data());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (after[i] == LINEBREAK_ALLOWBREAK || after[i] == LINEBREAK_MUSTBREAK) breaks.push_back(i + 1);
    }
  }
  const std::vector<Character> characters = Characters(line);
  if (b.thaiFindBreaks != nullptr &&
      std::any_of(characters.begin(), characters.end(), [](const Character& c) { return IsThai(c.code); })) {
    AddThaiBreaks(b, characters, breaks);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  }
  // UAX #14 lets Japanese break before small kana and the prolonged sound mark (the "normal"
  // kind of line breaking); a game's short lines read better with the strict kind, which keeps
  // them, and every closing sign, with the character before.
  std::vector<std::size_t> strict;
  std::size_t k = 0;
  for (std::size_t at : breaks) {
    while (k < characters.size() && characters[k].offset < at) ++k;
    const bool keepsToBefore =
        k < characters.size() && characters[k].offset == at && NoBreakBefore(characters[k].code);
    const bool keepsToAfter = k > 0 && NoBreakAfter(characters[k - 1].code);
    if (!keepsToBefore && !keepsToAfter) strict.push_back(at);
  }
  return strict;
}

std::string LineBreakLibraryError() {
  const Breakers& b = OpenBreakers();
  std::string error = b.unibreakError;
  if (!b.thaiError.empty()) error += (error.empty() ? "" : "; ") + b.thaiError;
  return error;
}

}  // namespace platform
