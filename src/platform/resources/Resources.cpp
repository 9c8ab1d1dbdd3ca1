/*
 * Turns resource names into files under one assets folder, and loads texts and sounds or looks for
 * images there. A load checks the name, then that a folder is set, then tries the known extensions
 * in order until a regular file turns up. The folder and the cache of sounds live in one shared
 * state, so SetAssetsDir has to come before the first load. Texts and image lookups go to the disk
 * on every call.
 */
#include "platform/resources/Resources.hpp"

#include <filesystem>
#include <map>

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"

namespace platform {
namespace {

// The order is the priority: when both name.xml and name.json exist, the .xml is read.
constexpr std::string_view kTextExtensions[] = {".xml", ".json", ".txt"};
constexpr std::string_view kClipExtensions[] = {".wav", ".ogg", ".flac"};
constexpr std::string_view kImageExtensions[] = {".png", ".svg"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct State {
  std::string assetsDir;
  // Names that failed stay here as null, so a missing sound is reported once, not every play.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

// Built on first use, so it is ready even for a call made during static initialization.
State& Shared() {
  static State state;
  return state;
}

// The error_code overload makes a failed lookup answer false instead of throwing.
bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  DocumentText read = ReadDocumentFile(path, maxBytes);
  if (!read.text) {
    Log::Error("resources: text " + read.error);
    return std::nullopt;
  }
  std::string text = std::move(*read.text);
  // A text shorter than the mark just fails to match, since compare clamps the length.
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) text.erase(0, kByteOrderMark.size());
  return text;
}

// A resource name is checked before it reaches the file system; these say why it was refused.
bool CheckName(std::string_view name, std::string_view what) {
  if (Resources::IsSafeName(name)) return true;
  Log::Error("resources: refused " + std::string(what) + " \"" + std::string(name) +
             "\": not a path inside the assets folder");
  return false;
}

bool CheckFolder(std::string_view name, std::string_view what) {
  if (!Shared().assetsDir.empty()) return true;
  Log::Error("resources: cannot load " + std::string(what) + " \"" + std::string(name) +
             "\": no assets folder is set");
  return false;
}

// The dot must have characters on both sides within the last path part: "levels/a.xml" counts,
// while "v1.2/level", ".hidden" and "name." do not.
bool HasExtension(std::string_view name) {
  const auto slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const auto dot = last.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < last.size();
}

}  // namespace

void Resources::SetAssetsDir(std::string path) {
  State& state = Shared();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Compared after trimming, so "assets/" following "assets" keeps the cached sounds.
  if (path == state.assetsDir) return;
  state.assetsDir = std::move(path);
  // Clips are keyed by name alone, so old entries, remembered misses included, would answer for
  // the new folder.
  state.clips.clear();
}

const std::string& Resources::AssetsDir() { return Shared().assetsDir; }

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  // The <= gives a trailing slash one more pass, where the empty part after it refuses "a/".
  while (start <= name.size()) {
    const auto slash = name.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
    const std::string_view part = name.substr(start, end - start);
    // Whole parts are compared, so "a/../b" is refused but "a..b" passes.
    if (part.empty() || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (const char c : name) {
    if (c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string Resources::PathOf(std::string_view relative) {
  // An empty result means refusal and nothing is logged here; the loaders report through CheckName
  // and CheckFolder first.
  if (!IsSafeName(relative) || Shared().assetsDir.empty()) return {};
  return Shared().assetsDir + "/" + std::string(relative);
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::size_t maxBytes) {
  if (!CheckName(name, "text") || !CheckFolder(name, "text")) return std::nullopt;
  const std::string base = PathOf(name);
  for (const std::string_view extension : kTextExtensions) {
    const std::string path = base + std::string(extension);
    if (!IsRegularFile(path)) continue;
    // The first file found decides: if it is too large or unreadable, later extensions are not
    // tried.
    return ReadFile(path, maxBytes);
  }
  // A name with its own extension comes last: "a.json" is first looked for as "a.json.xml" and so
  // on.
  if (HasExtension(name) && IsRegularFile(base)) {
    return ReadFile(base, maxBytes);
  }
  Log::Warning("resources: no text \"" + std::string(name) + "\" (.xml, .json or .txt) in " +
               Shared().assetsDir);
  return std::nullopt;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view name) {
  State& state = Shared();
  // Only names that passed both checks below are ever stored, so a hit needs no new check. A
  // remembered failure returns null without logging again.
  if (auto found = state.clips.find(name); found != state.clips.end()) return found->second;
  // Refusals are not cached, so a sound asked for before the folder was set can still load later.
  if (!CheckName(name, "sound") || !CheckFolder(name, "sound")) return nullptr;
  std::shared_ptr<const AudioClip> clip;
  const std::string base = PathOf("audio/" + std::string(name));
  bool found = false;
  for (const std::string_view extension : kClipExtensions) {
    const std::string path = base + std::string(extension);
    if (!IsRegularFile(path)) continue;
    // Tells a file that cannot be decoded from no file at all, so just one of the two messages is
    // logged.
    found = true;
    clip = AudioClip::Load(path, std::string(name));
    if (!clip) Log::Error("resources: sound " + path + " cannot be decoded");
    break;
  }
  if (!found) {
    Log::Warning("resources: no sound \"" + std::string(name) + "\" (.wav, .ogg or .flac) in " +
                 state.assetsDir + "/audio");
  }
  state.clips.emplace(std::string(name), clip);
  return clip;
}

bool Resources::ImageExists(std::string_view name) {
  // With no folder set this is a quiet false, so SetImageOr falls back to its shape.
  if (!CheckName(name, "image") || Shared().assetsDir.empty()) return false;
  const std::string base = PathOf(name);
  for (const std::string_view extension : kImageExtensions) {
    if (IsRegularFile(base + std::string(extension))) return true;
  }
  return false;
}

// Forgets failures too, so a sound file added since can be found; clips that callers still hold
// stay alive through their own shared_ptr.
void Resources::ClearCache() { Shared().clips.clear(); }

}  // namespace platform
