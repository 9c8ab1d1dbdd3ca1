/*
 * Saves rasterized pixels as files and turns them back into textures. Keep and Find both take the
 * file's name from FileFor, so they meet at the same file while the drawing is unchanged. Keep
 * writes a Header and then the rows without padding; Find reads the file into buffer_, has
 * CheckFile judge it and uploads what follows the header. Keep also sets written_, which lets the
 * destructor trim the folder.
 */
#include "platform/backend/sdl/PictureStore.hpp"

#include "platform/backend/sdl/FileFacts.hpp"
#include "platform/resources/SideFile.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {
namespace {

// Eight raw bytes with no terminating zero. A change to Header's layout needs a new tag here, or
// older files would be read with the wrong fields.
constexpr char kMagic[8] = {'B', 'O', 'P', 'I', 'C', 'T', '0', '2'};
constexpr int kMaxSide = 8192;

// Written and read back as raw memory, so field order and widths are the file layout: 40 bytes,
// with no padding between them.
struct Header {
  char magic[8];
  std::uint32_t format;
  std::int32_t width;
  std::int32_t height;
  float u0, v0, u1, v1;
  std::uint32_t opaque;
};

}  // namespace

PictureStore::PictureStore(std::string folder) : folder_(std::move(folder)) {}

PictureStore::~PictureStore() {
  // A run that stored nothing has not made the folder grow, so it skips the scan.
  if (folder_.empty() || !written_) return;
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
    // Trimming goes on down to 24 MiB, not just below the limit of 32, so that the next few
    // pictures do not set it off again.
    if (total <= kMaxBytes * 3 / 4) break;
    if (SideFileIsLeftAlone(path)) continue;  // unreadable to this run: not ours to judge
    // Taken before the removal, as the file cannot be measured afterwards.
    const auto size = std::filesystem::file_size(path, error);
    if (std::filesystem::remove(path, error)) total -= size;
  }
}

std::string PictureStore::FileFor(const std::string& svgPath, int sideW, int sideH) const {
  const std::optional<FileStamp> stamp = StampOf(svgPath);
  if (!stamp) return {};
  // An edited drawing gets another name this way, and its old file stays unused until the
  // destructor trims it.
  const std::string identity = svgPath + "|" + std::to_string(stamp->size) + "|" +
                               std::to_string(stamp->time) + "|" + std::to_string(sideW) + "x" +
                               std::to_string(sideH);
  char name[40];
  std::snprintf(name, sizeof name, "%016zx.pic", std::hash<std::string>{}(identity));
  return folder_ + "/" + name;
}

// Sets facts, width and height on Good alone. A 100 x 50 picture must be exactly 40 + 100 * 50 * 4
// = 20040 bytes long. The sides are checked for sign and limit before they are multiplied, so a
// bad header cannot make the product wrap.
PictureStore::Check PictureStore::CheckFile(std::string_view bytes, Uint32 format, Facts& facts, int& width,
                                            int& height) {
  Header header{};
  if (bytes.size() < sizeof header) return Check::Damaged;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Every stored picture is exactly its header and its rows: anything else was cut short or
  // written by something else.
  const bool good = std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.width > 0 &&
                    header.height > 0 && header.width <= kMaxSide && header.height <= kMaxSide &&
                    bytes.size() == sizeof header + static_cast<std::size_t>(header.width) *
                                                        static_cast<std::size_t>(header.height) * 4;
  if (!good) return Check::Damaged;
  // Kept for a window of another pixel order: of no use here, and written again in this one's.
  if (header.format != format) return Check::OtherFormat;
  facts = Facts{header.u0, header.v0, header.u1, header.v1, header.opaque != 0};
  width = header.width;
  height = header.height;
  return Check::Good;
}

std::size_t PictureStore::HeaderSize() { return sizeof(Header); }

SDL_Texture* PictureStore::Find(SDL_Renderer* renderer, const std::string& svgPath, int sideW, int sideH,
                                Uint32 format, Facts& facts, int& width, int& height) {
  if (folder_.empty()) return nullptr;
  const std::string file = FileFor(svgPath, sideW, sideH);
  if (file.empty()) return nullptr;
  // Read whole into memory, not mapped: a picture rewritten or cut short under the game then
  // makes this read fail, where a mapping would kill the process with SIGBUS.
  if (ReadSideFile(file, kPictureMaxBytes, "pictures", buffer_) != SideFileState::Read) return nullptr;
  const std::string_view bytes = buffer_.View();
  Facts found;
  int w = 0, h = 0;
  switch (CheckFile(bytes, format, found, w, h)) {
    case Check::Damaged:
      SetSideFileAside(file, "is not a kept picture; it is drawn again", "pictures");
      return nullptr;
    case Check::OtherFormat: {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      return nullptr;
    }
    case Check::Good: break;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, bytes.data() + sizeof(Header), w * 4) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (texture == nullptr) return nullptr;  // the renderer's fault, not the file's
  // Set last, so that a failed upload leaves the caller's values as they were.
  facts = found;
  width = w;
  height = h;
  return texture;
}

void PictureStore::Keep(const std::string& svgPath, int sideW, int sideH, const SDL_Surface& surface,
                        const Facts& facts) {
  // CheckFile and Find count four bytes to a pixel, so no other depth could be read back.
  if (folder_.empty() || surface.format->BytesPerPixel != 4) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::string file = FileFor(svgPath, sideW, sideH);
  if (error || file.empty()) return;
  SideFileWriter out(file, "pictures");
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
  bool wrote = out.Append(&header, sizeof header);
  for (int y = 0; wrote && y < surface.h; ++y) {
    // Rows go out one by one because pitch can be larger than w * 4; the padding would break the
    // exact length CheckFile demands.
    wrote = out.Append(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch,
                       static_cast<std::size_t>(surface.w) * 4);
  }
  if (wrote) out.Commit();
  written_ = true;
}

}  // namespace platform
