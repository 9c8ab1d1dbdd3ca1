/*
 * Checks when routines and delayed calls resume, and what ends them. Timed holds small routines
 * that note the frame or set a flag after each wait; the tests start them between frames or from
 * an Update, step the engine and compare. A routine belongs to its behaviour, so switching off or
 * destroying the object must end it for good. Frame numbers start at 1 with the first Step, so a
 * wait of 1 s started before it is due in frame 60.
 */
#include <atomic>
#include <thread>

#include "EngineFixture.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace platform::test {
namespace {

// Records when each step of its routines ran, in frames.
class Timed : public BehaviourOf<Timed> {
 public:
  Routine GameWait(double seconds) {
    co_await Wait(seconds);
    gameDoneFrame = Time::FrameCount();
  }
  Routine RealWait(double seconds) {
    co_await WaitRealtime(seconds);
    realDoneFrame = Time::FrameCount();
  }
  Routine Ticker() {
    // Endless on purpose: it ends only from outside, by a stop, a switch-off or a destroy, and
    // ticks shows how far it came.
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Child() {
    co_await Wait(0.5);
    childDone = true;
  }
  Routine Parent() {
    co_await Child();
    parentSawChild = childDone;
  }
  Routine EndOfFrameRoutine() {
    co_await EndOfFrame{};
    endOfFrameAt = Time::FrameCount();
  }
  Routine SwitchSelfOff() {
    co_await NextFrame{};
    // The routine is still running while it switches its own object off; it has to be dropped at
    // the next wait, not in the middle of this step.
    GetGameObject().SetActive(false);
    co_await NextFrame{};
    ranAfterSwitchOff = true;
  }
  void Update() override { ++updates; }

  // -1 means not reached yet, as no frame has that number.
  std::int64_t gameDoneFrame = -1, realDoneFrame = -1, endOfFrameAt = -1;
  int ticks = 0, updates = 0;
  bool childDone = false, parentSawChild = false, ranAfterSwitchOff = false;
};

class RoutineTest : public EngineTest {
 protected:
  Timed* Make(const char* name = "o") { return engine_.CreateObject(name)->AddComponent<Timed>(); }
};

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsAndUpdateGoOn) {
  Timed* t = Make();
  t->StartCoroutine(t->GameWait(1.0));
  t->StartCoroutine(t->RealWait(1.0));
  engine_.SetTimeScale(0);
  Step(120);
  EXPECT_EQ(t->gameDoneFrame, -1);
  EXPECT_EQ(t->realDoneFrame, 60);
  EXPECT_EQ(t->updates, 120);
  engine_.SetTimeScale(1);
  // Game time starts to run only now: 59 frames are 0.983 s, and the 60th, frame 120 + 60 = 180,
  // completes the second.
  Step(59);
  EXPECT_EQ(t->gameDoneFrame, -1);
  Step(1);
  EXPECT_EQ(t->gameDoneFrame, 180);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsSwitchedOffAndDoNotComeBack) {
  Timed* t = Make();
  t->StartCoroutine(t->Ticker());
  EXPECT_EQ(t->ticks, 1) << "a routine runs at once up to its first wait";
  Step(3);
  // One tick at the start and one in each of three frames.
  EXPECT_EQ(t->ticks, 4);
  t->GetGameObject().SetActive(false);
  Step(3);
  t->GetGameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(t->ticks, 4);
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffStopsThere) {
  Timed* t = Make();
  t->StartCoroutine(t->SwitchSelfOff());
  Step(5);
  EXPECT_FALSE(t->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t->ranAfterSwitchOff);
}

TEST_F(RoutineTest, RoutinesEndWithTheirDestroyedObject) {
  Timed* t = Make();
  t->StartCoroutine(t->Ticker());
  GameObject::Destroy(&t->GetGameObject());
  Step(3);  // must not resume into a freed behaviour (the sanitizer build checks this)
  EXPECT_EQ(engine_.ObjectCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDoNotStartOnSwitchedOffObjects) {
  Timed* t = Make();
  t->GetGameObject().SetActive(false);
  // A refused start returns an id that reads as false, and the body does not run even up to its
  // first wait.
  EXPECT_FALSE(t->StartCoroutine(t->Ticker()));
  EXPECT_EQ(t->ticks, 0);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
  Timed* t = Make();
  RoutineId ticker = t->StartCoroutine(t->Ticker());
  t->StartCoroutine(t->GameWait(0.1));
  t->StopCoroutine(ticker);
  Step(10);
  // The one tick dates from the start, before the stop; the wait of 0.1 s, six frames, ends
  // undisturbed.
  EXPECT_EQ(t->ticks, 1);
  EXPECT_NE(t->gameDoneFrame, -1);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
  Timed* t = Make();
  t->StartCoroutine(t->Parent());
  // The child's 0.5 s take 30 frames, so after 29 it must still be waiting.
  Step(29);
  EXPECT_FALSE(t->childDone);
  Step(2);
  EXPECT_TRUE(t->childDone);
  Step(1);
  EXPECT_TRUE(t->parentSawChild);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
  struct Starter : BehaviourOf<Starter> {
    Timed* target = nullptr;
    void Update() override {
      // Update comes before the end-of-frame step, so a routine started here can still finish in
      // frame 3.
      if (Time::FrameCount() == 3) target->StartCoroutine(target->EndOfFrameRoutine());
    }
  };
  Timed* t = Make();
  engine_.CreateObject("s")->AddComponent<Starter>()->target = t;
  Step(4);
  EXPECT_EQ(t->endOfFrameAt, 3);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsRunOnGameTimeAndCanBeCancelled) {
  Timed* t = Make();
  int once = 0, repeats = 0;
  t->Invoke([&] { ++once; }, 0.5f, "once");
  t->InvokeRepeating([&] { ++repeats; }, 0.1f, 0.25f, "tick");
  EXPECT_TRUE(t->IsInvoking("tick"));
  Step(30);  // 0.5 s: calls at 0.1, 0.35
  EXPECT_EQ(once, 1);
  // The first call comes after 0.1 s and the rest every 0.25 s: 0.1, 0.35, then 0.6, which is past
  // this half second.
  EXPECT_EQ(repeats, 2);
  engine_.SetTimeScale(0);
  Step(60);
  EXPECT_EQ(repeats, 2) << "game time stood still";
  engine_.SetTimeScale(1);
  Step(6);  // 0.6 s: 0.6
  EXPECT_EQ(repeats, 3);
  t->CancelInvoke("tick");
  EXPECT_FALSE(t->IsInvoking("tick"));
  Step(60);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, InvokeByMessageNameCallsTheRegisteredHandler) {
  struct Screen : BehaviourOf<Screen> {
    void Awake() override {
      RegisterMessage("UgasiEkran", [this] { ++closed; });
    }
    int closed = 0;
  };
  auto* s = engine_.CreateObject("s")->AddComponent<Screen>();
  s->Invoke("UgasiEkran", 2.0f);
  // 2 s are 120 frames, so the call is still pending after 119.
  Step(119);
  EXPECT_EQ(s->closed, 0);
  Step(1);
  EXPECT_EQ(s->closed, 1);
}

TEST_F(RoutineTest, DelayedCallsEndWhenTheirObjectIsSwitchedOff) {
  Timed* t = Make();
  int calls = 0;
  t->Invoke([&] { ++calls; }, 0.1f);
  t->GetGameObject().SetActive(false);
  // Switching back on before any frame does not bring the call back: it was dropped at the
  // switch-off, not merely held.
  t->GetGameObject().SetActive(true);
  Step(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, ActionQueuedFromAnotherThreadRunsInTheNextFrame) {
  struct Frame : BehaviourOf<Frame> {};
  std::atomic<std::int64_t> ranInFrame{-1};
  // The queue is shared through static calls, so actions left from elsewhere are dropped first.
  MainThreadQueue::Clear();
  Step();
  std::thread worker([&] { MainThreadQueue::Enqueue([&] { ranInFrame = Time::FrameCount(); }); });
  // After the join the action is surely queued, so the -1 below shows that it waits for a frame
  // and not for the thread.
  worker.join();
  EXPECT_EQ(ranInFrame.load(), -1) << "nothing runs outside a frame";
  Step();
  EXPECT_EQ(ranInFrame.load(), 2);
}

}  // namespace
}  // namespace platform::test
