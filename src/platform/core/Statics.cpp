#include "platform/core/Statics.hpp"

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Entry {
  std::string className;
  std::function<void()> reset;
};

// A function-local static, so that registrations made during static initialisation of other
// files find it constructed.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool Statics::Register(std::string className, std::function<void()> reset) {
  for (Entry& e : Entries()) {
    if (e.className == className) {
      e.reset = std::move(reset);
      return true;
    }
  }
  Entries().push_back({std::move(className), std::move(reset)});
  return true;
}

void Statics::ResetAll() {
  for (const Entry& e : Entries()) e.reset();
}

std::size_t Statics::Count() { return Entries().size(); }

}  // namespace platform
