#pragma once

#include <functional>
#include <string>

namespace platform {

// The game keeps shared state in class-level statics. Each class with statics registers a
// function that puts them back to their class-start values; the harness and every headless run
// call ResetAll before booting, so each run starts from a fresh process state.
//
//   const bool kontrolaStaticsRegistered = platform::Statics::Register("kontrola", &kontrola::ResetStatics);
class Statics {
 public:
  static bool Register(std::string className, std::function<void()> reset);
  static void ResetAll();
  static std::size_t Count();
};

}  // namespace platform
