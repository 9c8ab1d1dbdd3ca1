// One headless frame of a scene of 1,000 objects of which 200 carry an active behaviour.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"

namespace {

// With a DeltaTime of 1/60 each Update turns the object by 90 / 60 = 1.5 about z.
class Spinner : public platform::BehaviourOf<Spinner> {
 public:
  void Update() override { GetTransform().Rotate({0, 0, 90 * platform::Time::DeltaTime()}); }
};

void BM_FrameOf1000ObjectsWith200Behaviours(benchmark::State& state) {
  platform::Engine engine(std::make_unique<platform::NullVideo>(540, 960),
                          std::make_unique<platform::NullAudio>(), nullptr);
  engine.AddScene("bench", [](platform::Engine& e) {
    for (int group = 0; group < 100; ++group) {
      // Each group is one root and nine children, so 100 groups make 1,000 objects.
      platform::GameObject* root = e.CreateObject("Grupa");
      for (int i = 0; i < 9; ++i) {
        platform::GameObject* o = e.CreateObject("Objekat", root);
        o->GetTransform().SetLocalPosition({static_cast<float>(i), static_cast<float>(group), 0});
        // Children 0 and 1 of each group get a Spinner: 2 * 100 = 200 behaviours.
        if (i < 2) o->AddComponent<Spinner>();
      }
    }
  });
  engine.LoadSceneNow(0);
  // The first step after the load runs here, outside the timed loop.
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  // Read back from the engine, so a change in the scene's size shows in the results.
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_FrameOf1000ObjectsWith200Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
