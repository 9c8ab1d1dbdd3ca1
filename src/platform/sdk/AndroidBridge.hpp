#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// The game was written against Android classes reached by class and method name. This bridge keeps
// that shape: the game asks a class (or an object of it) to run a method by name, and whatever
// this platform offers for that class answers. On the desktop the answers are C++ functions
// registered per class and method name; a class or method nobody registered is "not available":
// the call writes a log line and returns an empty result, so the caller falls back.
namespace platform {

// A handle to an object of a bridged class. A default-constructed handle is null: every call on
// it is not available. `state` is whatever the registering code keeps for the object.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  AndroidJavaObject(std::string className, std::shared_ptr<void> state)
      : className_(std::move(className)), state_(std::move(state)) {}

  bool IsNull() const { return className_.empty(); }
  const std::string& ClassName() const { return className_; }
  const std::shared_ptr<void>& State() const { return state_; }

  // Runs the instance method `method`; see AndroidJavaClass::CallStatic for the result.
  template <class T = void, class... Args>
  auto Call(std::string_view method, Args&&... args) const;

 private:
  std::string className_;
  std::shared_ptr<void> state_;
};

// A value passed to or returned from a bridged method; monostate is "no value" (a void method).
using AndroidValue =
    std::variant<std::monostate, bool, int, long long, float, double, std::string, AndroidJavaObject>;

using AndroidStaticMethod = std::function<AndroidValue(std::span<const AndroidValue> args)>;
using AndroidInstanceMethod =
    std::function<AndroidValue(const AndroidJavaObject& self, std::span<const AndroidValue> args)>;

// The answer of a call: for `void` whether the method ran, otherwise the value when the method
// ran and returned a value of that type.
template <class T>
using AndroidResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

// The table of what this platform answers. Safe to use from any thread; a method runs on the
// calling thread, outside the table's lock, so it may call the bridge itself.
class AndroidBridge {
 public:
  // Registering a name twice replaces the earlier method.
  static void RegisterStatic(std::string_view className, std::string_view method, AndroidStaticMethod body);
  static void RegisterInstance(std::string_view className, std::string_view method,
                               AndroidInstanceMethod body);
  // Forgets every method of the class.
  static void Unregister(std::string_view className);
  static bool HasClass(std::string_view className);

  // Run a registered method; nullopt (and a log line) when the class or method is not available.
  static std::optional<AndroidValue> InvokeStatic(std::string_view className, std::string_view method,
                                                  std::span<const AndroidValue> args);
  static std::optional<AndroidValue> InvokeInstance(const AndroidJavaObject& self, std::string_view method,
                                                    std::span<const AndroidValue> args);

  // Logs that a method answered with another type than the caller expected.
  static void ReportWrongType(std::string_view className, std::string_view method);
};

namespace android_detail {

template <class A>
AndroidValue ToValue(A&& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, long long> ||
                std::is_same_v<D, float> || std::is_same_v<D, double> || std::is_same_v<D, std::string> ||
                std::is_same_v<D, AndroidJavaObject>) {
    return AndroidValue(std::forward<A>(arg));
  } else if constexpr (std::is_convertible_v<A, std::string_view>) {
    return AndroidValue(std::string(std::string_view(arg)));
  } else {
    static_assert(std::is_same_v<D, void>, "type cannot be passed through the Android bridge");
  }
}

template <class T>
AndroidResult<T> FromValue(std::optional<AndroidValue> value, std::string_view className,
                           std::string_view method) {
  if constexpr (std::is_void_v<T>) {
    return value.has_value();
  } else {
    if (!value) {
      return std::nullopt;
    }
    if (T* held = std::get_if<T>(&*value)) {
      return std::move(*held);
    }
    AndroidBridge::ReportWrongType(className, method);
    return std::nullopt;
  }
}

}  // namespace android_detail

// A bridged class by its full name, e.g. "com.example.Helper". Constructing one never fails; an
// unknown class only shows when it is called.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}

  const std::string& ClassName() const { return className_; }

  // Runs the static method `method`. `CallStatic<bool>("X")` gives an optional<bool>, empty when
  // the method is not available here; `CallStatic("X")` (void) gives whether it ran.
  template <class T = void, class... Args>
  AndroidResult<T> CallStatic(std::string_view method, Args&&... args) const {
    const AndroidValue values[] = {AndroidValue(), android_detail::ToValue(std::forward<Args>(args))...};
    return android_detail::FromValue<T>(
        AndroidBridge::InvokeStatic(className_, method, std::span(values).subspan(1)), className_, method);
  }

 private:
  std::string className_;
};

template <class T, class... Args>
auto AndroidJavaObject::Call(std::string_view method, Args&&... args) const {
  const AndroidValue values[] = {AndroidValue(), android_detail::ToValue(std::forward<Args>(args))...};
  return android_detail::FromValue<T>(
      AndroidBridge::InvokeInstance(*this, method, std::span(values).subspan(1)), className_, method);
}

}  // namespace platform
