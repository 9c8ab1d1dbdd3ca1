/*
 * Checks a bridge that stands in for calls into Java classes: C++ functions are registered under a
 * class name and a method name, and the Java-style handles find them by those names when a call is
 * made. A typed call returns an optional and an untyped one a bool, so a missing class, method or
 * object shows up as an empty or false answer plus a log line. Registrations and log are shared by
 * the whole process, so the fixture resets them around each test, and every test registers its
 * methods before calling them.
 */
#include "platform/sdk/AndroidBridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"

using namespace platform;

namespace {

constexpr const char* kClass = "com.test.bridge.Helper";

class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    Log::Clear();
    AndroidBridge::Unregister(kClass);
  }
  void TearDown() override {
    AndroidBridge::Unregister(kClass);
    Log::SetStderrEnabled(true);
  }
};

TEST_F(AndroidBridgeTest, UnknownClassIsNotAvailableAndLogged) {
  AndroidJavaClass missing("com.nowhere.Missing");
  EXPECT_FALSE(AndroidBridge::HasClass("com.nowhere.Missing"));
  EXPECT_EQ(missing.CallStatic<bool>("HasNetworkConnection"), std::nullopt);
  EXPECT_TRUE(Log::Contains("class \"com.nowhere.Missing\" is not available"));
  EXPECT_TRUE(Log::Contains("\"HasNetworkConnection\""));
  // The log is emptied so that the count below covers the untyped call alone: one failed call
  // writes one line naming the class.
  Log::Clear();
  EXPECT_FALSE(missing.CallStatic("SetMyActivity", std::string("activity")));
  EXPECT_EQ(Log::Count("com.nowhere.Missing"), 1u);
}

TEST_F(AndroidBridgeTest, UnknownMethodOfKnownClassIsNotAvailableAndLogged) {
  AndroidBridge::RegisterStatic(kClass, "Known",
                                [](std::span<const AndroidValue>) -> AndroidValue { return 1; });
  AndroidJavaClass helper(kClass);
  EXPECT_EQ(helper.CallStatic<int>("Unknown"), std::nullopt);
  EXPECT_TRUE(
      Log::Contains("static method \"Unknown\" of class \"com.test.bridge.Helper\" is not available"));
  // An instance method of that name is not a static one, and the other way round.
  AndroidBridge::RegisterInstance(
      kClass, "OnlyOnObjects",
      [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return true; });
  EXPECT_EQ(helper.CallStatic<bool>("OnlyOnObjects"), std::nullopt);
  // A null state does not make this a null object. It still has its class name, so the lookup gets
  // as far as the missing instance method and names it in the log.
  AndroidJavaObject object(kClass, nullptr);
  EXPECT_EQ(object.Call<int>("Known"), std::nullopt);
  EXPECT_TRUE(Log::Contains("instance method \"Known\""));
}

TEST_F(AndroidBridgeTest, StaticCallReachesTheRegisteredMethodWithItsArguments) {
  std::vector<AndroidValue> received;
  AndroidBridge::RegisterStatic(kClass, "Join", [&](std::span<const AndroidValue> args) -> AndroidValue {
    // The span only views the arguments, so they are copied out to be examined after the call has
    // returned.
    received.assign(args.begin(), args.end());
    return std::get<std::string>(args[0]) + std::to_string(std::get<int>(args[1]));
  });
  AndroidBridge::RegisterStatic(kClass, "Other", [](std::span<const AndroidValue>) -> AndroidValue {
    return std::string("wrong method");
  });
  AndroidJavaClass helper(kClass);
  // The literal must arrive as a std::string: std::get throws if the variant holds any other
  // alternative.
  EXPECT_EQ(helper.CallStatic<std::string>("Join", "AAAA", 7), "AAAA7");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(std::get<std::string>(received[0]), "AAAA");
  EXPECT_EQ(std::get<int>(received[1]), 7);
  // Without a result type the call only tells whether the method was reached; the joined string is
  // dropped.
  EXPECT_TRUE(helper.CallStatic("Join", std::string("x"), 1));
  EXPECT_FALSE(Log::Contains("not available"));
}

TEST_F(AndroidBridgeTest, WrongResultTypeIsNotAvailable) {
  AndroidBridge::RegisterStatic(kClass, "Flag",
                                [](std::span<const AndroidValue>) -> AndroidValue { return 1; });
  AndroidJavaClass helper(kClass);
  // The method answers the int 1, which is not converted to bool. The same method answers normally
  // once an int is asked for.
  EXPECT_EQ(helper.CallStatic<bool>("Flag"), std::nullopt);
  EXPECT_TRUE(Log::Contains("answered with another type"));
  EXPECT_EQ(helper.CallStatic<int>("Flag"), 1);
}

TEST_F(AndroidBridgeTest, SingletonObjectAnswersInstanceCallsWithItsState) {
  struct Counter {
    int calls = 0;
  };
  AndroidBridge::RegisterStatic(kClass, "getInstance", [](std::span<const AndroidValue>) -> AndroidValue {
    // The static local gives every getInstance call the same Counter, so the two separate handles
    // count on together: 1 through the first, then 2 through the second.
    static const auto state = std::make_shared<Counter>();
    return AndroidJavaObject(kClass, state);
  });
  AndroidBridge::RegisterInstance(
      kClass, "Next", [](const AndroidJavaObject& self, std::span<const AndroidValue>) -> AndroidValue {
        // The cast is unchecked, so each object on which Next is called must carry a Counter as
        // its state.
        return ++static_cast<Counter*>(self.State().get())->calls;
      });
  std::optional<AndroidJavaObject> first =
      AndroidJavaClass(kClass).CallStatic<AndroidJavaObject>("getInstance");
  std::optional<AndroidJavaObject> second =
      AndroidJavaClass(kClass).CallStatic<AndroidJavaObject>("getInstance");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Call<int>("Next"), 1);
  EXPECT_EQ(second->Call<int>("Next"), 2);
}

TEST_F(AndroidBridgeTest, NullObjectIsNotAvailable) {
  AndroidJavaObject none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.Call<bool>("IsNetworkAvailable"), std::nullopt);
  EXPECT_TRUE(Log::Contains("null object"));
}

TEST_F(AndroidBridgeTest, RegisteringAgainReplacesAndUnregisterRemoves) {
  AndroidBridge::RegisterStatic(kClass, "Value",
                                [](std::span<const AndroidValue>) -> AndroidValue { return 1; });
  AndroidBridge::RegisterStatic(kClass, "Value",
                                [](std::span<const AndroidValue>) -> AndroidValue { return 2; });
  AndroidJavaClass helper(kClass);
  EXPECT_EQ(helper.CallStatic<int>("Value"), 2);
  AndroidBridge::Unregister(kClass);
  // The handle was made before the removal and still finds nothing, so it keeps no method of its
  // own.
  EXPECT_EQ(helper.CallStatic<int>("Value"), std::nullopt);
  EXPECT_TRUE(Log::Contains("is not available"));
}

TEST_F(AndroidBridgeTest, MethodMayCallTheBridgeItself) {
  AndroidBridge::RegisterStatic(kClass, "Inner",
                                [](std::span<const AndroidValue>) -> AndroidValue { return 5; });
  // Outer both registers and calls while it is itself running, so the bridge must not hold a plain
  // lock across the call. The result is 5 + 1 = 6; had Inner not been found, value_or would make
  // it 1.
  AndroidBridge::RegisterStatic(kClass, "Outer", [](std::span<const AndroidValue>) -> AndroidValue {
    AndroidBridge::RegisterStatic(kClass, "Late",
                                  [](std::span<const AndroidValue>) -> AndroidValue { return 1; });
    return AndroidJavaClass(kClass).CallStatic<int>("Inner").value_or(0) + 1;
  });
  EXPECT_EQ(AndroidJavaClass(kClass).CallStatic<int>("Outer"), 6);
  EXPECT_EQ(AndroidJavaClass(kClass).CallStatic<int>("Late"), 1);
}

}  // namespace
