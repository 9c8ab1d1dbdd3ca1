// The command line: the input is the arguments, separated by zero bytes.
#include <vector>

#include "FuzzSupport.hpp"
#include "app/CommandLine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::Text(data, size);
  std::vector<std::string_view> args;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    args.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  const app::ParseResult result = app::ParseCommandLine(args);
  if (result.Ok() == !result.error.empty()) __builtin_trap();  // either options or a message
  return 0;
}
