#pragma once

#include <dlfcn.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/web/LinkedLibraries.hpp"
#endif

namespace platform {

// A system library opened when it is first needed instead of linked, so that the game does not
// load and relocate it, and everything it needs, before its first frame. It stays loaded for the
// life of the process, as a linked one would. Its functions are looked up by name into pointers
// of the types its own header declares.
class LateLibrary {
 public:
#ifdef __EMSCRIPTEN__
  // A browser page cannot open libraries: those it has are linked in, and their functions are
  // answered from a table of the linked ones (web::LinkedLibrary).
  explicit LateLibrary(const char* soname) : name_(soname), handle_(web::LinkedLibrary(soname)) {
    if (handle_ == nullptr) error_ = name_ + " cannot be loaded: it is not part of the browser build";
  }
#else
  explicit LateLibrary(const char* soname) : name_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
      const char* why = dlerror();
      error_ = name_ + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
    }
  }
#endif

  // Sets `function` to the library's function of that name; false, with the reason kept for
  // Error(), when the library or the function is not there.
  template <typename F>
  bool Find(const char* symbol, F& function) {
#ifdef __EMSCRIPTEN__
    function = handle_ != nullptr ? reinterpret_cast<F>(web::LinkedSymbol(handle_, symbol)) : nullptr;
#else
    function = handle_ != nullptr ? reinterpret_cast<F>(dlsym(handle_, symbol)) : nullptr;
#endif
    if (function == nullptr && error_.empty()) error_ = name_ + " has no " + symbol;
    return function != nullptr;
  }

  // Empty while the library and every function asked for are there.
  const std::string& Error() const { return error_; }

 private:
  std::string name_;
  void* handle_;
  std::string error_;
};

}  // namespace platform
