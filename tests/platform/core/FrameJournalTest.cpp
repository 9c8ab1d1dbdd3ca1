#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/store/Store.hpp"

// One whole frame, every hook, routine and end-of-frame step written into one journal, compared
// with the frame order that Engine.hpp documents above `class Engine`:
//   1. input events, application background/foreground, the main-thread action queue;
//   2. Start of behaviours that became live since;
//   3. fixed steps: FixedUpdate of every live behaviour, then the trigger contacts;
//   4. Start of behaviours switched on during the fixed steps, Update, LateUpdate;
//   5. routines, then delayed calls, that are due;
//   6. drawing;
//   7. end of frame: end-of-frame routines, screenshots, destroys, the scene load, the store's
//      commit.
namespace platform::test {
namespace {

using Journal = std::vector<std::string>;

// A headless video backend that writes what the engine asks of it into the journal.
class JournalVideo : public NullVideo {
 public:
  explicit JournalVideo(Journal& journal) : journal_(journal) {}
  void PollEvents(std::vector<InputEvent>& out) override {
    journal_.push_back("input");
    NullVideo::PollEvents(out);
  }
  void Present(const RenderFrame& frame) override {
    journal_.push_back("draw");
    NullVideo::Present(frame);
  }
  bool SaveScreenshot(const std::string& path) override {
    journal_.push_back("screenshot " + path);
    return true;
  }

 private:
  Journal& journal_;
};

// Writes every hook it gets as "label:Hook"; the scene wires what it does in the frame.
class FrameSpy : public BehaviourOf<FrameSpy> {
 public:
  FrameSpy(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter " + other.GetGameObject().Name()); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "FocusLost"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // A routine that runs once in the next frame's routine step, then at that frame's end.
  Routine NextFrameThenEnd() {
    co_await NextFrame{};
    Note("routine");
    co_await EndOfFrame{};
    Note("end-of-frame routine");
  }
  void Note(const std::string& what) { journal_->push_back(label_ + ":" + what); }

  std::function<void(FrameSpy&)> onStart, onFixedUpdate, onUpdate;
  int fixedSteps = 0;

 private:
  Journal* journal_;
  std::string label_;
};

class FrameJournalTest : public ::testing::Test {
 protected:
  FrameJournalTest()
      : dataDir_(std::filesystem::temp_directory_path() /
                 ("bananorbit-frame-journal-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
        store_(Store::Open(dataDir_)),
        engine_(std::make_unique<JournalVideo>(journal_), std::make_unique<NullAudio>(), store_.get()) {}
  ~FrameJournalTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  Journal journal_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Store> store_;
  Engine engine_;
};

GameObject* WithBox(GameObject* object, Vec3 position) {
  object->GetTransform().SetPosition(position);
  object->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  return object;
}

TEST_F(FrameJournalTest, OneWholeFrameRunsInTheDocumentedOrder) {
  // Scene 0: "a" drives the frame, "b" is moved onto "a" in the first fixed step (one trigger
  // contact), "c" is switched on in that step (its Start waits for step 4).
  engine_.AddScene("Prva", [this](Engine& e) {
    auto* a = WithBox(e.CreateObject("a"), {0, 0, 0})->AddComponent<FrameSpy>(&journal_, "a");
    WithBox(e.CreateObject("b"), {5, 0, 0})->AddComponent<FrameSpy>(&journal_, "b");
    GameObject* c = e.CreateObject("c");
    c->AddComponent<FrameSpy>(&journal_, "c");
    c->SetActive(false);
    a->onStart = [](FrameSpy& self) {
      self.StartCoroutine(self.NextFrameThenEnd());
      self.Invoke([&self] { self.Note("delayed call"); }, 0.03f);
    };
  });
  // Scene 1: what the frame's end loads; its build writes to the store.
  engine_.AddScene("Druga", [this](Engine&) {
    journal_.push_back("load scene Druga");
    Store::Current()->SetInt("journal", 1);
  });

  // The set-up frame: exactly one fixed step of 0.02 s, Starts, the routine's and the delayed
  // call's beginning.
  engine_.LoadSceneNow(0);
  engine_.Step(Time::kFixedDeltaTime);
  journal_.clear();

  // Between frames: a behaviour made now (its Start is due in step 2), a queued background event
  // and a main-thread action; in its first fixed step "a" moves "b" and switches "c" on, in its
  // Update it asks for a screenshot, the destroy of "d" and the scene load.
  GameObject* d = engine_.CreateObject("d");
  d->AddComponent<FrameSpy>(&journal_, "d");
  auto* a = GameObject::Find("a")->GetComponent<FrameSpy>();
  a->onFixedUpdate = [](FrameSpy& self) {
    if (++self.fixedSteps != 1) return;
    GameObject::Find("b")->GetTransform().SetPosition({0.5f, 0, 0});
    self.GetGameObject().GetEngine().RootObjects()[2]->SetActive(true);  // "c"
  };
  a->onUpdate = [d](FrameSpy& self) {
    Engine& engine = self.GetGameObject().GetEngine();
    engine.RequestScreenshot("kadar.png");
    GameObject::Destroy(d);
    engine.LoadScene(1);
  };
  engine_.QueueInput({InputEvent::Type::Background});
  MainThreadQueue::Enqueue([this] { journal_.push_back("main-thread action"); });
  journal_.clear();

  // The frame under test: 0.04 s of game time, two fixed steps.
  engine_.Step(2 * Time::kFixedDeltaTime);

  EXPECT_THAT(
      journal_,
      ::testing::ElementsAre(
          // 1. input, background (focus hooks of every live behaviour, then pause hooks), queue
          "input", "a:FocusLost", "b:FocusLost", "d:FocusLost", "a:Pause", "b:Pause", "d:Pause",
          "main-thread action",
          // 2. the Start due since the last frame
          "d:Start",
          // 3. first fixed step: "a" moves "b" and switches "c" on (Awake and OnEnable at once),
          //    then the step's trigger contact reaches both sides
          "a:FixedUpdate", "c:Awake", "c:OnEnable", "b:FixedUpdate", "d:FixedUpdate", "a:TriggerEnter b",
          "b:TriggerEnter a",
          //    second fixed step: "c" is live but not started, so it gets none
          "a:FixedUpdate", "b:FixedUpdate", "d:FixedUpdate",
          // 4. Start of what the fixed steps switched on, Update, LateUpdate
          "c:Start", "a:Update", "b:Update", "c:Update", "d:Update", "a:LateUpdate", "b:LateUpdate",
          "c:LateUpdate", "d:LateUpdate",
          // 5. routines, then delayed calls
          "a:routine", "a:delayed call",
          // 6. drawing
          "draw",
          // 7. end of frame: end-of-frame routines, screenshots, destroys, scene load (the old
          //    scene's objects switch off, then are destroyed, before the new one is built)
          "a:end-of-frame routine", "screenshot kadar.png", "d:OnDisable", "d:OnDestroy", "a:OnDisable",
          "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "c:OnDisable", "c:OnDestroy", "load scene Druga"));

  // ... and last, the store committed what the frame wrote (during the scene load): another
  // reader of the file sees it.
  std::unique_ptr<Store> reader = Store::Open(dataDir_);
  EXPECT_EQ(reader->GetInt("journal"), 1);
  EXPECT_EQ(engine_.FrameCount(), 2);
}

}  // namespace
}  // namespace platform::test
