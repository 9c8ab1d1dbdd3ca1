#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputEvent.hpp"

namespace platform {

class AudioBackend;
class VideoBackend;
class Store;
struct RenderFrame;
class Physics2DWorld;
class PickWorld;
class DrawSystem;

// The progress of an asynchronous scene load; done a few frames after it was asked for.
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : progress_; }

 private:
  friend class Engine;
  bool done_ = false;
  float progress_ = 0;
  int sceneIndex_ = 0;
  int framesLeft_ = 0;
};

// The engine: it owns every object, runs the frame and keeps the clocks. One engine is current
// at a time (`Current`); the game's code reaches it through the static helpers of GameObject,
// Time, Input, Screen and Application. The frame is a public step that the binary's loop and
// the test harness both call; nothing in it waits on the wall clock.
//
// Order within a frame (`Step`):
//   1. input events (the backend's and queued ones), application background/foreground, then
//      the main-thread action queue;
//   2. Start for behaviours that became live since;
//   3. fixed steps of 0.02 s of game time: for each, FixedUpdate of every live behaviour, then
//      the 2D trigger contacts;
//   4. Start again (for behaviours switched on during the fixed steps), Update, LateUpdate;
//   5. routines and delayed calls that are due;
//   6. drawing;
//   7. end of frame: end-of-frame routines, screenshots, destroys, the scene load, and the
//      store commits what the frame wrote.
// tests/platform/core/FrameJournalTest.cpp records one whole frame against this order.
// It sits above the parts it ties together (core, input, physics, render, audio, store): they
// reach it only through the `World` interface of platform/core/World.hpp.
class Engine : public World {
 public:
  static constexpr int kAsyncLoadFrames = 3;

  Engine(std::unique_ptr<VideoBackend> video, std::unique_ptr<AudioBackend> audio, Store* store);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // --- scenes -----------------------------------------------------------------------------
  // The build table: scenes by index, each built by a function that creates its objects.
  void AddScene(std::string name, std::function<void(Engine&)> build);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  // Loads the scene at the end of this frame (the last request of a frame wins).
  void LoadScene(int index);
  // Loads the scene a few frames from now, at the end of a frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  // Loads at once; for start-up, outside any frame.
  void LoadSceneNow(int index);
  int ActiveSceneIndex() const { return activeScene_; }
  std::string ActiveSceneName() const;

  // --- the frame --------------------------------------------------------------------------
  void Step(double realDeltaSeconds);
  void QueueInput(const InputEvent& event);
  std::int64_t FrameCount() const override { return frame_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Runs OnApplicationQuit and commits the store; the binary calls it once, after its loop.
  void Shutdown();
  // Background (true) or foreground (false): the behaviours' pause and focus hooks; the store is
  // saved when the application goes to the background.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused_; }
  void RequestScreenshot(std::string path);
  const std::vector<std::string>& SavedScreenshots() const { return savedScreenshots_; }

  // --- objects ----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr) override;
  // An object that is never found, updated or drawn, only copied by Instantiate.
  GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
  GameObject* Find(std::string_view name) const override;
  // Copies the template's tree; with a placement, the copy is put at that world position and
  // rotation before any of its behaviours wake.
  GameObject* Instantiate(const GameObject& original, GameObject* parent,
                          std::optional<Placement> placement = std::nullopt) override;
  void Destroy(GameObject* object, float delay) override;
  void DontDestroyOnLoad(GameObject* object) override;
  // Root objects of the loaded scene, then the kept-alive ones, in creation order.
  std::vector<GameObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }
  // True while the object exists; safe to ask about an object that was already destroyed. It
  // asks by address, so a new object made where a destroyed one was answers for it: to keep an
  // object across frames, hold an ObjectRef (platform/core/ObjectRef.hpp) instead.
  bool IsAlive(const GameObject* object) const;
  // The object with this id (GameObject::Id) while it exists, else null.
  GameObject* FindById(std::uint64_t id) const;

  // --- time -------------------------------------------------------------------------------
  double GameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
  double RealTime() const { return realTime_; }
  float DeltaTime() const override;
  float UnscaledDeltaTime() const override { return static_cast<float>(unscaledDelta_); }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int FixedStepsThisFrame() const { return fixedStepsThisFrame_; }

  // --- screen and application ---------------------------------------------------------------
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

  VideoBackend& Video() { return *video_; }
  AudioBackend& Audio() override { return *audio_; }
  Store* GetStore() { return store_; }
  Physics2DWorld& Physics2D() override { return *physics2d_; }
  PickWorld& Picking() override { return *picking_; }
  DrawSystem& Drawing() override { return *drawing_; }

  // --- used by GameObject and Behaviour -----------------------------------------------------
  void RefreshBehaviour(Behaviour& behaviour) override;
  void OnComponentAttached(Component& component) override;
  void OnNameChanged(GameObject& object, const std::string& oldName) override;
  void OnParentChanged(GameObject& object, GameObject* oldParent) override;
  RoutineId StartRoutine(Behaviour& owner, Routine routine) override;
  void StopRoutine(RoutineId id) override;
  void StopRoutinesOf(const Behaviour& owner) override;
  void AddInvoke(Behaviour& owner, std::string name, std::function<void()> call, double delay,
                 double repeat) override;
  void CancelInvokes(const Behaviour& owner, std::string_view name, bool all) override;
  bool IsInvoking(const Behaviour& owner, std::string_view name) const override;
  bool ActivationSuspended() const override { return activationSuspended_ > 0; }

 private:
  struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;
  };
  struct RoutineEntry {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;  // routine waiting for this one, 0 when none
    Behaviour* owner = nullptr;
    Routine::Handle handle{};
    bool finished = false;
    bool running = false;
  };
  struct InvokeEntry {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::string name;
    std::function<void()> call;
    double due = 0;
    double repeat = -1;
    std::int64_t frame = 0;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    std::uint64_t serial;
    double due;
  };

  GameObject* NewObject(std::string name, GameObject* parent, ObjectKind kind);
  GameObject* CopyTree(const GameObject& original, GameObject* parent);
  void ActivateTree(GameObject& root);
  void ApplyEvents();
  void ProcessStarts();
  void RunFixedSteps();
  void RunRoutines(bool endOfFrame);
  void RunInvokes();
  void ResumeRoutine(std::size_t index);
  bool RoutineDue(const RoutineEntry& entry, bool endOfFrame) const;
  void SweepRoutines();
  void EndFrame();
  void DestroyNow(GameObject* object);
  void DestroyTree(GameObject* object);
  void UnloadScene();
  void BuildScene(int index);
  std::vector<GameObject*>& RootsOf(ObjectKind kind);
  const std::vector<GameObject*>* RootsOfConst(ObjectKind kind) const;
  GameObject* FindFirstActiveInOrder(std::string_view name) const;

  std::unique_ptr<VideoBackend> video_;
  std::unique_ptr<AudioBackend> audio_;
  Store* store_;
  std::unique_ptr<Physics2DWorld> physics2d_;
  std::unique_ptr<PickWorld> picking_;
  std::unique_ptr<DrawSystem> drawing_;
  Engine* previousCurrent_ = nullptr;

  std::vector<SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
  std::unordered_set<const GameObject*> alive_;  // asked by pointer, so a freed one is never read
  std::vector<GameObject*> sceneRoots_, keptRoots_, templateRoots_;
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> pendingDestroys_;
  std::vector<DelayedDestroy> delayedDestroys_;
  int activationSuspended_ = 0;

  std::vector<RoutineEntry> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;
  std::uint64_t nextInvokeId_ = 1;

  std::vector<InputEvent> queuedInput_;
  std::vector<InputEvent> deferredInput_;
  std::vector<std::string> screenshotRequests_;
  std::vector<std::string> savedScreenshots_;
  std::unique_ptr<RenderFrame> frameToDraw_;  // reused each frame, so its lists keep their room

  std::int64_t frame_ = 0;
  double gameTime_ = 0;
  double fixedTime_ = 0;
  double realTime_ = 0;
  double deltaTime_ = 0;
  double unscaledDelta_ = 0;
  float timeScale_ = 1;
  bool inFixedStep_ = false;
  int fixedStepsThisFrame_ = 0;
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
  bool shutDown_ = false;
  int sleepTimeout_ = -2;  // the system setting
};

// The screen as the game reads it.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int Width() { return Engine::Current().ScreenWidth(); }
  static int Height() { return Engine::Current().ScreenHeight(); }
  static int SleepTimeout() { return Engine::Current().SleepTimeout(); }
  static void SetSleepTimeout(int value) { Engine::Current().SetSleepTimeout(value); }
};

// The application as the game reads it.
class Application {
 public:
  static void Quit() { Engine::Current().Quit(); }
  static bool IsPaused() { return Engine::Current().ApplicationPaused(); }
};

}  // namespace platform
