#include "platform/backend/sdl/PictureStore.hpp"

#include "platform/backend/sdl/FileFacts.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {
namespace {

constexpr char kMagic[8] = {'B', 'O', 'P', 'I', 'C', 'T', '0', '2'};

struct Header {
  char magic[8];
  std::uint32_t format;
  std::int32_t width;
  std::int32_t height;
  float u0, v0, u1, v1;
  std::uint32_t opaque;
};

}  // namespace

// Trimmed at the start as well as at the close: a browser tab is closed without the window
// closing, so a trim only at the close would never run there and the folder would grow.
PictureStore::PictureStore(std::string folder) : folder_(std::move(folder)) { Trim(); }

PictureStore::~PictureStore() {
  if (written_) Trim();
}

void PictureStore::Trim() {
  if (folder_.empty()) return;
  // Oldest first out, until the folder fits.
  std::error_code error;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const auto size = entry.file_size(error);
    if (error) continue;
    total += size;
    files.emplace_back(entry.last_write_time(error), entry.path());
  }
  if (total <= kMaxBytes) return;
  std::sort(files.begin(), files.end());
  for (const auto& [time, path] : files) {
    if (total <= kMaxBytes * 3 / 4) break;
    const auto size = std::filesystem::file_size(path, error);
    if (std::filesystem::remove(path, error)) total -= size;
  }
}

std::string PictureStore::FileFor(const std::string& svgPath, int sideW, int sideH) const {
  const std::optional<FileStamp> stamp = StampOf(svgPath);
  if (!stamp) return {};
  const std::string identity = svgPath + "|" + std::to_string(stamp->size) + "|" +
                               std::to_string(stamp->time) + "|" + std::to_string(sideW) + "x" +
                               std::to_string(sideH);
  char name[40];
  std::snprintf(name, sizeof name, "%016zx.pic", std::hash<std::string>{}(identity));
  return folder_ + "/" + name;
}

SDL_Texture* PictureStore::Find(SDL_Renderer* renderer, const std::string& svgPath, int sideW, int sideH,
                                Uint32 format, Facts& facts, int& width, int& height) {
  if (folder_.empty()) return nullptr;
  const std::string file = FileFor(svgPath, sideW, sideH);
  if (file.empty()) return nullptr;
  const MappedFile mapped(file, MappedFile::Pages::Now);
  Header header{};
  if (mapped.Size() >= sizeof header) std::memcpy(&header, mapped.Data(), sizeof header);
  // Every stored picture is exactly its header and its rows: anything else was cut short or
  // written by something else.
  const bool good = mapped.Size() >= sizeof header && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
                    header.format == format && header.width > 0 && header.height > 0 &&
                    header.width <= 8192 && header.height <= 8192 &&
                    mapped.Size() == sizeof header + static_cast<std::size_t>(header.width) *
                                                         static_cast<std::size_t>(header.height) * 4;
  SDL_Texture* texture = nullptr;
  if (good) {
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, header.width, header.height);
    const auto* pixels = mapped.Data() + sizeof header;
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, pixels, header.width * 4) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (!good) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return nullptr;
  }
  if (texture == nullptr) return nullptr;  // the renderer's fault, not the file's
  facts = Facts{header.u0, header.v0, header.u1, header.v1, header.opaque != 0};
  width = header.width;
  height = header.height;
  return texture;
}

void PictureStore::Keep(const std::string& svgPath, int sideW, int sideH, const SDL_Surface& surface,
                        const Facts& facts) {
  if (folder_.empty() || surface.format->BytesPerPixel != 4) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::string file = FileFor(svgPath, sideW, sideH);
  if (error || file.empty()) return;
  const std::string temporary = file + ".new";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return;
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.format = surface.format->format;
  header.width = surface.w;
  header.height = surface.h;
  header.u0 = facts.u0;
  header.v0 = facts.v0;
  header.u1 = facts.u1;
  header.v1 = facts.v1;
  header.opaque = facts.opaque ? 1 : 0;
  bool wrote = std::fwrite(&header, sizeof header, 1, out) == 1;
  for (int y = 0; wrote && y < surface.h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    wrote =
        std::fwrite(row, 4, static_cast<std::size_t>(surface.w), out) == static_cast<std::size_t>(surface.w);
  }
  wrote = std::fclose(out) == 0 && wrote;
  if (wrote) std::filesystem::rename(temporary, file, error);
  if (!wrote || error) std::filesystem::remove(temporary, error);
  written_ = true;
}

}  // namespace platform
