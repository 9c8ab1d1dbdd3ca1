/*
 * Keeps a process-wide table from class name to its static and instance methods, and runs them by
 * name. Registration fills the table; an invocation looks up class and then method under the
 * table's mutex, copies the function out and calls it after unlocking. A failed lookup ends in a
 * warning and nullopt, so callers can tell it from a method that ran and returned no value.
 */
#include "platform/sdk/AndroidBridge.hpp"

#include <map>
#include <mutex>

#include "platform/log/Log.hpp"

namespace platform {

namespace {

struct BridgedClass {
  // The transparent comparator std::less<> lets find take a string_view without building a string.
  // Static and instance methods have separate maps, so one name can be in both.
  std::map<std::string, AndroidStaticMethod, std::less<>> statics;
  std::map<std::string, AndroidInstanceMethod, std::less<>> instances;
};

struct Table {
  std::mutex mutex;
  std::map<std::string, BridgedClass, std::less<>> classes;
};

Table& TheTable() {
  static Table table;
  return table;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void ReportMissingClass(std::string_view className, std::string_view method) {
  Log::Warning("Android bridge: class " + Quoted(className) + " is not available on this platform (method " +
               Quoted(method) + ")");
}

void ReportMissingMethod(std::string_view className, std::string_view method, bool isStatic) {
  Log::Warning(std::string("Android bridge: ") + (isStatic ? "static" : "instance") + " method " +
               Quoted(method) + " of class " + Quoted(className) + " is not available on this platform");
}

}  // namespace

void AndroidBridge::RegisterStatic(std::string_view className, std::string_view method,
                                   AndroidStaticMethod body) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  // Creates the class entry on its first method; operator[] needs a real std::string key, unlike
  // find.
  table.classes[std::string(className)].statics[std::string(method)] = std::move(body);
}

void AndroidBridge::RegisterInstance(std::string_view className, std::string_view method,
                                     AndroidInstanceMethod body) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.classes[std::string(className)].instances[std::string(method)] = std::move(body);
}

// Drops static and instance methods together; an unknown name does nothing. A call that has
// already copied its function still runs to its end.
void AndroidBridge::Unregister(std::string_view className) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (auto it = table.classes.find(className); it != table.classes.end()) {
    table.classes.erase(it);
  }
}

// True once a method of either kind was registered. Another thread can change the answer right
// after it returns, so callers still have to handle nullopt.
bool AndroidBridge::HasClass(std::string_view className) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return table.classes.find(className) != table.classes.end();
}

std::optional<AndroidValue> AndroidBridge::InvokeStatic(std::string_view className, std::string_view method,
                                                        std::span<const AndroidValue> args) {
  // Declared outside the locked block so that the copy outlives the lock.
  AndroidStaticMethod body;
  {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto bridged = table.classes.find(className);
    if (bridged == table.classes.end()) {
      ReportMissingClass(className, method);
      return std::nullopt;
    }
    auto found = bridged->second.statics.find(method);
    // An empty std::function counts as missing, since calling one would throw bad_function_call.
    if (found == bridged->second.statics.end() || !found->second) {
      ReportMissingMethod(className, method, true);
      return std::nullopt;
    }
    // A copy, so the method may register or unregister while it runs.
    body = found->second;
  }
  // The mutex is not recursive, so a method that calls the bridge again would deadlock if this ran
  // under the lock.
  return body(args);
}

std::optional<AndroidValue> AndroidBridge::InvokeInstance(const AndroidJavaObject& self,
                                                          std::string_view method,
                                                          std::span<const AndroidValue> args) {
  // A null handle has an empty class name; stopping here gives a log line that names the real
  // cause instead of an unknown class.
  if (self.IsNull()) {
    Log::Warning("Android bridge: instance method " + Quoted(method) +
                 " called on a null object, not available");
    return std::nullopt;
  }
  AndroidInstanceMethod body;
  {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto bridged = table.classes.find(self.ClassName());
    if (bridged == table.classes.end()) {
      ReportMissingClass(self.ClassName(), method);
      return std::nullopt;
    }
    auto found = bridged->second.instances.find(method);
    if (found == bridged->second.instances.end() || !found->second) {
      ReportMissingMethod(self.ClassName(), method, false);
      return std::nullopt;
    }
    // Copied for the same reason as in InvokeStatic.
    body = found->second;
  }
  return body(self, args);
}

// Called by FromValue after the method has already run, so its side effects have happened even
// though the caller gets an empty result.
void AndroidBridge::ReportWrongType(std::string_view className, std::string_view method) {
  Log::Warning("Android bridge: method " + Quoted(method) + " of class " + Quoted(className) +
               " answered with another type than asked for, not available");
}

}  // namespace platform
