// The store opened on a damaged file: the input is the bytes of prefs.sqlite3 as a crash, a full
// disk or a bad copy may leave it. Opening either gives a usable store (the damaged file moved
// aside) or a StoreError with a message; a store that opened must take a write and read it back.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.hpp"
#include "platform/store/Store.hpp"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    // In memory where the machine has a tmpfs: every run writes and syncs a few small files,
    // which on a disk would make the target a hundred times slower.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "bananorbit-fuzz-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path made = pattern;
    // Removed with everything in it when the fuzzer exits normally.
    static const struct Remover {
      std::filesystem::path path;
      ~Remover() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    } remover{made};
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path& folder = Folder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
  {
    std::ofstream file(folder / platform::Store::kFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto store = platform::Store::Open(folder);
    for (const auto& entry : store->Entries()) (void)store->HasKey(entry.key);
    (void)store->DumpJson();
    store->SetInt("ScoreSvet1", 27);
    store->Save();
    if (store->GetInt("ScoreSvet1") != 27) __builtin_trap();
  } catch (const platform::StoreError& error) {
    if (std::string(error.what()).empty()) __builtin_trap();
  }
  return 0;
}
