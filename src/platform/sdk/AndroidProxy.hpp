#pragma once

#include <string_view>

// A callback object the game hands to a native library, as a Java interface proxy: the library
// calls its methods by name, from whatever thread the library runs its callbacks on. It travels
// through the Android bridge as the state of an AndroidJavaObject whose class name is the
// interface's name.
namespace platform {

class AndroidJavaProxy {
 public:
  virtual ~AndroidJavaProxy() = default;
  // Runs the interface method `method`; false when the proxy has no such method.
  virtual bool Invoke(std::string_view method) = 0;
};

}  // namespace platform
