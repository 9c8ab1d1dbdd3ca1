// The kept texts (texts.bin in the data folder): their pictures, each inside the bytes read, or
// nothing with a reason.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/backend/sdl/TextStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::string error;
  const auto contents = platform::TextStore::Parse(fuzz::Text(data, size), error);
  if (contents.has_value() == !error.empty()) __builtin_trap();  // either texts or a reason
  if (!contents) return 0;
  const std::uint8_t* end = data + size;
  for (const auto& text : contents->texts) {
    if (text.width <= 0 || text.height <= 0) __builtin_trap();
    const std::size_t bytes = static_cast<std::size_t>(text.width) * static_cast<std::size_t>(text.height) * 4;
    if (text.pixels < data || static_cast<std::size_t>(end - text.pixels) < bytes) __builtin_trap();
    // Read every pixel, as the texture upload does: the address sanitizer sees any byte outside.
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += text.pixels[i];
    (void)sum;
  }
  return 0;
}
