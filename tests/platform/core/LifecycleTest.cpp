/*
 * Pins down when behaviours wake, start, update, pause and die, and how objects are found, copied
 * and messaged. The engine tests build objects between frames, step the clock by whole frames of
 * 1/60 s and compare the spies' journal or counters. What happens at once, such as Awake on an
 * active object, is checked before a step, and what waits for the frame, such as Start or a
 * destroy, after it. Expected counts follow from the frame length and the fixed step of 0.02 s, so
 * a change to either shifts the numbers here.
 */
#include <algorithm>

#include "EngineFixture.hpp"
#include "platform/core/Statics.hpp"

namespace platform::test {
namespace {

using Journal = std::vector<std::string>;
using ::testing::ElementsAre;

TEST_F(EngineTest, HooksRunInLifecycleOrderAndStartComesBeforeTheFirstUpdate) {
  Journal journal;
  GameObject* o = engine_.CreateObject("o");
  o->AddComponent<Spy>(&journal, "a");
  // Awake and OnEnable run as the behaviour is added to an active object; Start waits for the frame.
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
  Step();
  // 1/60 s is less than one fixed step, so the first frame has no FixedUpdate.
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
  Step(2);  // the clock passes 0.02 s in the second frame
  // Three frames make 0.05 s, which holds two whole fixed steps: one falls due at 0.033 s in the
  // second frame, the other at 0.05 s in the third.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:FixedUpdate"), 2);
  auto firstFixed = std::find(journal.begin(), journal.end(), "a:FixedUpdate");
  // The inner search finds the first Update and the outer one starts just after it, so this is the
  // Update of the second frame.
  auto secondUpdate =
      std::find(std::find(journal.begin(), journal.end(), "a:Update") + 1, journal.end(), "a:Update");
  EXPECT_LT(firstFixed, secondUpdate) << "fixed steps come before Update within a frame";
}

TEST_F(EngineTest, BehaviourOnASwitchedOffObjectWakesOnlyWhenSwitchedOn) {
  Journal journal;
  GameObject* o = engine_.CreateObject("o");
  // The object must be off before the spy is added; on an active object Awake and OnEnable would
  // run inside AddComponent.
  o->SetActive(false);
  auto* spy = o->AddComponent<Spy>(&journal, "a");
  Step(3);
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
  Step();
  // Hooks leaves out Update and LateUpdate, which also ran in this frame; the counter below covers
  // Update.
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start"));
  EXPECT_EQ(spy->updates, 1);
}

TEST_F(EngineTest, SwitchedOffParentSilencesItsChildren) {
  Journal journal;
  GameObject* parent = engine_.CreateObject("parent");
  GameObject* child = engine_.CreateObject("child", parent);
  auto* spy = child->AddComponent<Spy>(&journal, "c");
  Step(2);
  const int updatesBefore = spy->updates;
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own switch stays on while its parent is off, which is why switching the parent
  // back on is enough to revive it.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(spy->IsActiveAndEnabled());
  Step(30);
  EXPECT_EQ(spy->updates, updatesBefore);
  parent->SetActive(true);
  Step();
  EXPECT_EQ(spy->updates, updatesBefore + 1);
  // One Awake and one Start in all; OnDisable and OnEnable around the switch.
  EXPECT_THAT(Hooks(journal, "c"), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnEnable"));
}

TEST_F(EngineTest, DisabledBehaviourGetsNoUpdatesButItsObjectStaysOn) {
  Journal journal;
  GameObject* o = engine_.CreateObject("o");
  auto* spy = o->AddComponent<Spy>(&journal, "a");
  Step();
  spy->SetEnabled(false);
  Step(5);
  // The single update comes from the frame before the switch; the five frames while disabled add
  // none.
  EXPECT_EQ(spy->updates, 1);
  EXPECT_TRUE(o->ActiveInHierarchy());
  spy->SetEnabled(true);
  Step();
  EXPECT_EQ(spy->updates, 2);
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnEnable"));
}

TEST_F(EngineTest, FiftyFixedStepsPerSecondOfGameTime) {
  GameObject* o = engine_.CreateObject("o");
  // No journal here, since only the counters matter over these 240 frames.
  auto* spy = o->AddComponent<Spy>(nullptr, "a");
  Step(60);
  // 60 frames of 1/60 s are 1 s of game time, and 1 / 0.02 is 50 steps.
  EXPECT_EQ(spy->fixedUpdates, 50);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
  engine_.SetTimeScale(0.5f);
  Step(120);  // two real seconds are one second of game time
  EXPECT_EQ(spy->fixedUpdates, 100);
  engine_.SetTimeScale(0);
  const int updates = spy->updates;
  Step(60);
  EXPECT_EQ(spy->fixedUpdates, 100) << "time scale 0 stops fixed steps";
  EXPECT_EQ(spy->updates, updates + 60) << "but not Update";
  // Real time ignores the scale: 60 + 120 + 60 frames are 240 / 60 = 4 s, while game time stopped
  // at 2 s.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 4.0, 1e-9);
}

TEST_F(EngineTest, ALongStallIsNotCaughtUpBeyondTheMaximumFrameTime) {
  GameObject* o = engine_.CreateObject("o");
  auto* spy = o->AddComponent<Spy>(nullptr, "a");
  engine_.Step(5.0);
  // Catching up in full would take 5 / 0.02 = 250 steps; 17 steps cover at most 0.34 s.
  EXPECT_LE(spy->fixedUpdates, 17);
  EXPECT_NEAR(Time::GameTime(), Time::kMaximumDeltaTime, 1e-9);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-9);
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrame) {
  Journal journal;
  GameObject* o = engine_.CreateObject("victim");
  engine_.CreateObject("child", o)->AddComponent<Spy>(&journal, "c");
  o->AddComponent<Spy>(&journal, "v");
  Step();
  GameObject::Destroy(o);
  EXPECT_EQ(GameObject::Find("victim"), o) << "still there until the frame ends";
  // The object is marked at once although it can still be found, so code that holds it in this
  // frame can tell that it is on its way out.
  EXPECT_TRUE(o->IsDestroyed());
  Step();
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  // The count drops to zero because the child goes with its parent, without a Destroy of its own.
  EXPECT_EQ(engine_.ObjectCount(), 0u);
  // Both were live: OnDisable then OnDestroy for each, and no Update after the destroy frame.
  EXPECT_THAT(Hooks(journal, "v"), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"));
  EXPECT_THAT(Hooks(journal, "c"), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"));
  // One Update before the Destroy call and one in the frame that ends with the removal: a marked
  // object still gets its last frame.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:Update"), 2);
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
  GameObject* o = engine_.CreateObject("o");
  GameObject::Destroy(o, 0.5f);
  // 29 frames are 0.483 s, just short of the delay; the 30th brings game time to 0.5 s and the
  // object goes at the end of that frame.
  Step(29);
  EXPECT_NE(GameObject::Find("o"), nullptr);
  Step(1);
  EXPECT_EQ(GameObject::Find("o"), nullptr);
}

TEST_F(EngineTest, FindByNameSkipsSwitchedOffObjectsAndKeepsCreationOrder) {
  GameObject* first = engine_.CreateObject("Dugme");
  // Names need not be unique. Find returns the earliest created match that is active in the
  // hierarchy, so the second one surfaces only once the first is off.
  GameObject* second = engine_.CreateObject("Dugme");
  GameObject* holder = engine_.CreateObject("Holder");
  GameObject* nested = engine_.CreateObject("Nested", holder);
  EXPECT_EQ(GameObject::Find("Dugme"), first);
  first->SetActive(false);
  EXPECT_EQ(GameObject::Find("Dugme"), second);
  second->SetActive(false);
  EXPECT_EQ(GameObject::Find("Dugme"), nullptr);
  EXPECT_EQ(GameObject::Find("Nested"), nested);
  EXPECT_EQ(GameObject::Find("Holder/Nested"), nested);
  holder->SetActive(false);
  EXPECT_EQ(GameObject::Find("Nested"), nullptr) << "a switched-off parent hides its children";
  // A child lookup through the transform still finds switched-off children.
  EXPECT_EQ(holder->FindChild("Nested"), nested);
  // Renamed while its parent is off: the lookup must follow the new name once the object is
  // visible again, and drop the old one.
  nested->SetName("Renamed");
  holder->SetActive(true);
  EXPECT_EQ(GameObject::Find("Nested"), nullptr);
  EXPECT_EQ(GameObject::Find("Renamed"), nested);
}

TEST_F(EngineTest, TemplatesAreNeverFoundNorUpdatedAndCopiesKeepTheirSettings) {
  Journal journal;
  GameObject* tmpl = engine_.CreateTemplate("Banana");
  engine_.CreateTemplate("Peel", tmpl)->AddComponent<Spy>(&journal, "peel");
  // Disabled on the template itself, so that the copy below can show that the setting travels with
  // it.
  tmpl->AddComponent<Spy>(&journal, "banana")->SetEnabled(false);
  tmpl->GetTransform().SetLocalScale({2, 2, 1});
  Step(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(GameObject::Find("Banana"), nullptr);

  // Position and rotation come from the arguments, while the scale of 2, 2, 1 has to come from the
  // template.
  GameObject* copy = GameObject::Instantiate(*tmpl, Vec3{1, 2, 0}, Vec3{0, 0, 90});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Banana");
  EXPECT_EQ(GameObject::Find("Banana"), copy);
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{1, 2, 0}));
  EXPECT_NEAR(copy->GetTransform().EulerAngles().z, 90, 1e-4);
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
  ASSERT_NE(copy->FindChild("Peel"), nullptr);
  ASSERT_NE(copy->GetComponent<Spy>(), nullptr);
  EXPECT_FALSE(copy->GetComponent<Spy>()->Enabled()) << "the copy keeps the template's settings";
  // The copy's behaviours woke; the disabled one only awoke.
  EXPECT_THAT(journal, ElementsAre("banana:Awake", "peel:Awake", "peel:OnEnable"));
  Step();
  // The frame runs the copy; the template's own spy must stay untouched.
  EXPECT_EQ(tmpl->GetComponent<Spy>()->updates, 0);
}

TEST_F(EngineTest, MessagesReachRegisteredHandlersOfActiveObjectsOnly) {
  struct Receiver : BehaviourOf<Receiver> {
    void Awake() override {
      // Handlers are registered in Awake, which runs inside AddComponent on an active object, so
      // messages can be sent straight after it without a frame in between.
      RegisterMessage("SkloniChartboost", [this] { ++hidden; });
      RegisterMessage("Poruka", [this](std::string_view arg) { last = std::string(arg); });
    }
    int hidden = 0;
    std::string last;
  };
  GameObject* o = engine_.CreateObject("Komunikacija");
  auto* r = o->AddComponent<Receiver>();
  EXPECT_TRUE(o->SendMessage("SkloniChartboost"));
  EXPECT_TRUE(o->SendMessage("Poruka", "zdravo"));
  // The result tells whether a handler was reached: false for an unknown name, and below also for
  // a known name on a switched-off object.
  EXPECT_FALSE(o->SendMessage("Nepoznato"));
  EXPECT_EQ(r->hidden, 1);
  EXPECT_EQ(r->last, "zdravo");
  o->SetActive(false);
  EXPECT_FALSE(o->SendMessage("SkloniChartboost"));
  EXPECT_EQ(r->hidden, 1);
}

struct Counters {
  static int value;
  // Must repeat the initial value of the definition below, because the test takes 7 as the class's
  // start value.
  static void Reset() { value = 7; }
};
int Counters::value = 7;

TEST(StaticsTest, ResetAllRestoresClassStartValues) {
  // Registering hands over only the function; the value changes when ResetAll calls it, here from
  // 99 back to 7.
  Statics::Register("Counters", &Counters::Reset);
  Counters::value = 99;
  Statics::ResetAll();
  EXPECT_EQ(Counters::value, 7);
}

TEST_F(EngineTest, ApplicationPauseReachesLiveBehaviours) {
  Journal journal;
  engine_.CreateObject("a")->AddComponent<Spy>(&journal, "a");
  GameObject* off = engine_.CreateObject("b");
  off->AddComponent<Spy>(&journal, "b");
  // Switched off before the first frame, so "b" wakes and is disabled but never starts, and
  // neither pause nor resume reaches it.
  off->SetActive(false);
  Step();
  Video().PushEvent({InputEvent::Type::Background, {}, KeyCode::None});
  Step();
  Video().PushEvent({InputEvent::Type::Foreground, {}, KeyCode::None});
  Step();
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start", "Pause", "Resume"));
  EXPECT_THAT(Hooks(journal, "b"), ElementsAre("Awake", "OnEnable", "OnDisable"));
}

// A press, its release, background and foreground arriving in one frame: the release is held
// back to the next frame, and with it what came after; each lifecycle event is applied once,
// in the frame that consumes it.
TEST_F(EngineTest, LifecycleEventsHeldBackWithARetainedReleaseAreAppliedOnceInTheNextFrame) {
  Journal journal;
  engine_.CreateObject("a")->AddComponent<Spy>(&journal, "a");
  Step();
  // All four are queued before one Step, in this order, which makes the press and its release
  // compete for the same frame.
  for (InputEvent::Type t : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp,
                             InputEvent::Type::Background, InputEvent::Type::Foreground}) {
    Video().PushEvent({t, {10, 10}, KeyCode::None});
  }
  Step();
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start")) << "nothing before the release";
  Step();
  // The second frame takes the release and then both lifecycle events, still in their queued
  // order: Pause before Resume.
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start", "Pause", "Resume"));
  Step(3);
  EXPECT_THAT(Hooks(journal, "a"), ElementsAre("Awake", "OnEnable", "Start", "Pause", "Resume"))
      << "and never again";
}

}  // namespace
}  // namespace platform::test
