#include "platform/backend/sdl/TextStore.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/resources/SideFile.hpp"

namespace platform {
namespace {

constexpr char kMagic[8] = {'B', 'O', 'T', 'E', 'X', 'T', '0', '1'};
constexpr std::size_t kFormatAt = 6;  // the last two bytes of the magic are the format's version
constexpr int kMaxSide = 8192;

struct Header {
  char magic[8];
  std::uint32_t ttf;  // SDL_ttf, FreeType and HarfBuzz versions as major << 16 | minor << 8 | patch
  std::uint32_t freetype;
  std::uint32_t harfbuzz;
  std::uint32_t count;
};

struct EntryHeader {
  std::uint32_t keyLength;
  std::uint32_t pathLength;
  std::int64_t fontSize;
  std::int64_t fontTime;
  std::int32_t width;
  std::int32_t height;
};

// Reads the file's parts in order, never past its end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Take(T& out) {
    if (size_ - at_ < sizeof(T)) return false;
    std::memcpy(&out, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  const std::uint8_t* Skip(std::size_t bytes) {
    if (size_ - at_ < bytes) return nullptr;
    const std::uint8_t* start = data_ + at_;
    at_ += bytes;
    return start;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

TextStore::TextStore(std::string file) : file_(std::move(file)), collecting_(!file_.empty()) {}

TextStore::~TextStore() = default;

const std::optional<FileStamp>& TextStore::FontStamp(const std::string& path) {
  auto [it, added] = fonts_.try_emplace(path);
  if (added) it->second = StampOf(path);
  return it->second;
}

std::optional<TextStore::Contents> TextStore::Parse(std::string_view bytes, std::string& error) {
  error.clear();
  Reader in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  Header header{};
  Contents contents;
  if (!in.Take(header) || std::memcmp(header.magic, kMagic, kFormatAt) != 0) {
    error = "it is not a file of kept texts";
    return std::nullopt;
  }
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return contents;  // another format of it
  contents.ours = true;
  contents.versions = TextLibraryVersions{header.ttf, header.freetype, header.harfbuzz};
  // Never more entries than the bytes could hold: a count from a damaged file reserves nothing.
  for (std::uint32_t i = 0; i < header.count; ++i) {
    EntryHeader e{};
    if (!in.Take(e)) {
      error = "it ends inside text " + std::to_string(i + 1) + " of " + std::to_string(header.count);
      return std::nullopt;
    }
    if (e.width <= 0 || e.height <= 0 || e.width > kMaxSide || e.height > kMaxSide) {
      error = "text " + std::to_string(i + 1) + " has no picture size";
      return std::nullopt;
    }
    const auto* key = in.Skip(e.keyLength);
    const auto* path = key != nullptr ? in.Skip(e.pathLength) : nullptr;
    const auto* pixels =
        path != nullptr ? in.Skip(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4)
                        : nullptr;
    if (pixels == nullptr) {
      error = "it ends inside text " + std::to_string(i + 1) + " of " + std::to_string(header.count);
      return std::nullopt;
    }
    Contents::Text text;
    text.key.assign(reinterpret_cast<const char*>(key), e.keyLength);
    text.fontPath.assign(reinterpret_cast<const char*>(path), e.pathLength);
    text.font = FileStamp{static_cast<std::uintmax_t>(e.fontSize), e.fontTime};
    text.width = e.width;
    text.height = e.height;
    text.pixels = pixels;
    contents.texts.push_back(std::move(text));
  }
  if (!in.AtEnd()) {
    error = "it goes on after its last text";
    return std::nullopt;
  }
  return contents;
}

void TextStore::Load() {
  loaded_ = true;
  // Read whole into memory, not mapped: a file rewritten or cut short under the game (a copy
  // over it, a backup put back) then makes this read fail, where a mapping would kill the
  // process with SIGBUS at the first page that is gone.
  if (ReadSideFile(file_, kTextStoreMaxBytes, "text", bytes_) != SideFileState::Read) return;
  std::string error;
  std::optional<Contents> contents = Parse(bytes_.View(), error);
  if (!contents) {
    bytes_ = SideFileBuffer();
    SetSideFileAside(file_, "is damaged (" + error + "); its texts are set again", "text");
    return;
  }
  // Of another format: it is written anew at the end of the first frame.
  if (!contents->ours) return;
  fileVersions_ = contents->versions;
  // Another SDL_ttf, FreeType or HarfBuzz may set the same text differently. Whether they are
  // the ones in use is known only once SDL_ttf is open (TextLibraryIs); until then the kept
  // texts are taken as they are.
  if (current_ && *current_ != *fileVersions_) return;
  for (Contents::Text& text : contents->texts) {
    // A font file replaced since (an update) may draw the text otherwise.
    if (FontStamp(text.fontPath) != text.font) continue;
    Entry entry;
    entry.fontPath = std::move(text.fontPath);
    entry.font = text.font;
    entry.width = text.width;
    entry.height = text.height;
    entry.pixels = text.pixels;
    entry.fromFile = true;
    kept_.insert_or_assign(std::move(text.key), std::move(entry));
  }
}

SDL_Texture* TextStore::Find(SDL_Renderer* renderer, const std::string& key, int& width, int& height) {
  if (!collecting_) return nullptr;
  if (!loaded_) Load();
  auto found = kept_.find(key);
  if (found == kept_.end()) return nullptr;
  const Entry& entry = found->second;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           entry.width, entry.height);
  if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, entry.pixels, entry.width * 4) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (texture == nullptr) return nullptr;
  width = entry.width;
  height = entry.height;
  ++found_;
  frame_.insert_or_assign(key, std::move(found->second));
  kept_.erase(found);
  return texture;
}

void TextStore::Add(const std::string& key, const std::string& fontPath, const SDL_Surface& block) {
  if (!collecting_ || block.format->format != SDL_PIXELFORMAT_ARGB8888) return;
  Entry entry;
  const std::optional<FileStamp>& font = FontStamp(fontPath);
  if (!font) return;
  entry.font = *font;
  entry.fontPath = fontPath;
  entry.width = block.w;
  entry.height = block.h;
  const std::size_t row = static_cast<std::size_t>(block.w) * 4;
  entry.owned.resize(row * static_cast<std::size_t>(block.h));
  for (int y = 0; y < block.h; ++y) {
    std::memcpy(entry.owned.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(block.pixels) + static_cast<std::ptrdiff_t>(y) * block.pitch,
                row);
  }
  entry.pixels = entry.owned.data();
  frame_.insert_or_assign(key, std::move(entry));
  added_ = true;
}

void TextStore::TextLibraryIs(const TextLibraryVersions& versions) {
  current_ = versions;
  if (file_.empty()) return;
  if (!loaded_) {
    Load();
    if (!collecting_) Release();  // only the file's versions are wanted now
  }
  if (!fileVersions_ || *fileVersions_ == versions) return;
  // Kept by other versions of the text libraries: none of it is taken from here on, and the
  // file goes, unless the first frame still writes it anew.
  kept_.clear();
  for (auto it = frame_.begin(); it != frame_.end();)
    it = it->second.fromFile ? frame_.erase(it) : std::next(it);
  fileVersions_.reset();
  stale_ = true;
  if (!collecting_ && !SideFileIsLeftAlone(file_)) {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
}

void TextStore::EndFirstFrame() {
  if (!collecting_) return;
  collecting_ = false;
  // The file already holds exactly this frame's texts when every one came from it and it held no
  // others.
  if (added_ || !kept_.empty() || stale_) {
    Write();
    fileVersions_ = current_ ? current_ : fileVersions_;
  }
  Release();
}

void TextStore::Release() {
  kept_.clear();
  frame_.clear();
  fonts_.clear();
  bytes_ = SideFileBuffer();
}

void TextStore::Write() const {
  // Texts set in this start carry the versions in use; with none set, every text is one kept by
  // the file, under its versions.
  const std::optional<TextLibraryVersions> versions = current_ ? current_ : fileVersions_;
  if (!versions || frame_.empty()) {
    std::error_code ignored;
    if (!SideFileIsLeftAlone(file_)) std::filesystem::remove(file_, ignored);
    return;
  }
  // A temporary name of its own, so that two games starting at once do not write into one
  // file; failing costs the next start time, nothing else.
  SideFileWriter out(file_, "text");
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.ttf = versions->ttf;
  header.freetype = versions->freeType;
  header.harfbuzz = versions->harfBuzz;
  header.count = static_cast<std::uint32_t>(frame_.size());
  bool wrote = out.Append(&header, sizeof header);
  for (const auto& [key, entry] : frame_) {
    if (!wrote) break;
    const EntryHeader e{static_cast<std::uint32_t>(key.size()),
                        static_cast<std::uint32_t>(entry.fontPath.size()),
                        static_cast<std::int64_t>(entry.font.size),
                        entry.font.time,
                        entry.width,
                        entry.height};
    const std::size_t pixels =
        static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    wrote = out.Append(&e, sizeof e) && out.Append(key) && out.Append(entry.fontPath) &&
            out.Append(entry.pixels, pixels);
  }
  if (wrote) out.Commit();
}

}  // namespace platform
