// The renderer verdict (renderer.txt in the data folder): a verdict only from the four lines
// this game writes, and what it writes reads back the same.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/backend/sdl/RendererVerdict.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  const auto verdict = platform::ParseRendererVerdict(text);
  if (!verdict) return 0;
  if (verdict->where.find('\n') != std::string::npos || verdict->glRenderer.find('\n') != std::string::npos)
    __builtin_trap();
  const std::string again = "bananorbit renderer verdict 1\n" + verdict->where + "\n" +
                            (verdict->softwareGl ? "software-gl" : "accelerated") + "\n" + verdict->glRenderer + "\n";
  if (again != text) __builtin_trap();  // nothing of the text is dropped or added
  return 0;
}
