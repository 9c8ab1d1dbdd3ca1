// The notification stand-in's file (notifications.json in the data folder): a whole list of
// notifications or nothing with a reason; every id taken leaves room for the next one.
#include <climits>
#include <string>

#include "FuzzSupport.hpp"
#include "platform/sdk/LocalNotifications.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::sdk::LocalNotifications;
  fuzz::QuietLog();
  std::string error;
  const auto file = LocalNotifications::ParseFile(fuzz::Text(data, size), error);
  if (file.has_value() == !error.empty()) __builtin_trap();  // either a list or a reason
  if (!file) return 0;
  if (file->nextId < 1) __builtin_trap();
  for (const auto& n : file->pending) {
    if (n.id < 1 || n.id >= file->nextId || n.id == INT_MAX) __builtin_trap();  // the next id is free
  }
  for (const auto& [id, desktopId] : file->shown) {
    if (id < 1 || id == INT_MAX) __builtin_trap();
  }
  return 0;
}
