#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/core/Target.hpp"

namespace platform {

// Runs `work` on a thread of its own where there are threads, or at once on this thread where
// there are none; either way the answer comes through the future.
template <typename Work>
auto RunAside(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
  using Result = std::invoke_result_t<std::decay_t<Work>>;
  if constexpr (kHasThreads) {
    return std::async(std::launch::async, std::forward<Work>(work));
  } else {
    std::promise<Result> promise;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        promise.set_value();
      } else {
        promise.set_value(work());
      }
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
    return promise.get_future();
  }
}

}  // namespace platform
