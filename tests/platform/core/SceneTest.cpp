/*
 * Checks how the engine swaps scenes: when objects wake, when a requested load takes effect, and
 * which objects outlive it. The fixture registers two scenes whose builders attach spies to one
 * shared journal, so a test loads a scene, steps frames and reads the order of hooks back from the
 * journal. LoadSceneNow switches at once, while LoadScene and LoadSceneAsync need Step calls
 * before the active index changes.
 */
#include "EngineFixture.hpp"

namespace platform::test {
namespace {

using Journal = std::vector<std::string>;
using ::testing::ElementsAre;

// Looks up another object of its scene in Awake: every object must exist by then.
class LooksUp : public BehaviourOf<LooksUp> {
 public:
  void Awake() override { found = GameObject::Find("Second") != nullptr; }
  bool found = false;
};

// Asks for scene 1 in frame 2 and notes whether its own scene was still there after asking.
class LoadsOnUpdate : public BehaviourOf<LoadsOnUpdate> {
 public:
  explicit LoadsOnUpdate(bool* stillHereAfterRequest) : stillHere_(stillHereAfterRequest) {}
  void Update() override {
    if (Time::FrameCount() == 2) {
      GetGameObject().GetEngine().LoadScene(1);
      *stillHere_ = GameObject::Find("First") != nullptr;
    }
  }

 private:
  // Points at a local of the test, because this component is destroyed with its scene before the
  // result is read.
  bool* stillHere_;
};

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    // Scenes are numbered in the order they are added: "one" is 0 and "two" is 1.
    engine_.AddScene("one", [this](Engine& e) {
      GameObject* first = e.CreateObject("First");
      first->AddComponent<Spy>(&journal, "first");
      // "Second" is created after this component is added, so Awake can find it only if waking
      // waits until the builder has returned.
      lookup = first->AddComponent<LooksUp>();
      e.CreateObject("Second");
      GameObject* keeper = e.CreateObject("Keeper");
      keeper->AddComponent<Spy>(&journal, "keeper");
      // Only the first build marks its keeper. A later build leaves its own keeper ordinary, so
      // the two can be told apart by Kind.
      if (!keeperMade) GameObject::DontDestroyOnLoad(keeper);
      keeperMade = true;
    });
    engine_.AddScene("two",
                     [this](Engine& e) { e.CreateObject("Third")->AddComponent<Spy>(&journal, "third"); });
  }
  Journal journal;
  LooksUp* lookup = nullptr;
  bool keeperMade = false;
};

TEST_F(SceneTest, EveryObjectOfASceneExistsBeforeAnyAwake) {
  engine_.LoadSceneNow(0);
  EXPECT_TRUE(lookup->found);
  EXPECT_EQ(engine_.ActiveSceneIndex(), 0);
  EXPECT_EQ(engine_.ActiveSceneName(), "one");
}

TEST_F(SceneTest, ALoadRequestedInAFrameHappensAtTheEndOfThatFrame) {
  engine_.LoadSceneNow(0);
  bool stillHere = false;
  GameObject::Find("First")->AddComponent<LoadsOnUpdate>(&stillHere);
  Step();
  Step();  // frame 2 asks for scene 1
  EXPECT_TRUE(stillHere);
  EXPECT_EQ(engine_.ActiveSceneIndex(), 1);
  EXPECT_EQ(GameObject::Find("First"), nullptr);
  ASSERT_NE(GameObject::Find("Third"), nullptr);
  // The new scene's behaviours woke at the load; Start waits for the next frame.
  EXPECT_THAT(Hooks(journal, "third"), ElementsAre("Awake", "OnEnable"));
  // Start ran in frame 1; OnDisable and OnDestroy come from the load at the end of frame 2.
  EXPECT_THAT(Hooks(journal, "first"), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"));
}

TEST_F(SceneTest, AKeptAliveObjectSurvivesSceneLoadsAndTheOthersAreDestroyed) {
  engine_.LoadSceneNow(0);
  GameObject* keeper = GameObject::Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->Kind(), ObjectKind::KeptAlive);
  engine_.LoadScene(1);
  Step();
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(GameObject::Find("First"), nullptr);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  // Loading the first scene again makes a new, ordinary keeper beside the kept one; Find
  // prefers the loaded scene's.
  engine_.LoadScene(0);
  Step();
  GameObject* sceneKeeper = GameObject::Find("Keeper");
  ASSERT_NE(sceneKeeper, nullptr);
  EXPECT_NE(sceneKeeper, keeper);
  EXPECT_EQ(sceneKeeper->Kind(), ObjectKind::Scene);
  EXPECT_TRUE(engine_.IsAlive(keeper));
  // The second Awake and OnEnable belong to the new keeper, whose Start has not run yet. No
  // OnDisable or OnDestroy appears, so the kept one was left alone by both loads.
  EXPECT_THAT(Hooks(journal, "keeper"), ElementsAre("Awake", "OnEnable", "Start", "Awake", "OnEnable"));
}

TEST_F(SceneTest, AnAsynchronousLoadIsDoneAFewFramesLater) {
  engine_.LoadSceneNow(0);
  auto op = engine_.LoadSceneAsync(1);
  EXPECT_FALSE(op->IsDone());
  // Runs one step fewer than the load takes: with a value of 3, two steps leave it unfinished and
  // the step after the loop completes it.
  for (int i = 1; i < Engine::kAsyncLoadFrames; ++i) {
    Step();
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine_.ActiveSceneIndex(), 0);
    EXPECT_GT(op->Progress(), 0.0f);
  }
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(engine_.ActiveSceneIndex(), 1);
  EXPECT_NE(GameObject::Find("Third"), nullptr);
}

TEST_F(SceneTest, ALoadOfAnIndexOutsideTheTableIsRefusedWithALogLine) {
  engine_.LoadSceneNow(0);
  engine_.LoadScene(7);
  Step();
  EXPECT_EQ(engine_.ActiveSceneIndex(), 0);
  EXPECT_TRUE(Log::Contains("no scene 7"));
}

}  // namespace
}  // namespace platform::test
