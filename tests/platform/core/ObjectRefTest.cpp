#include "platform/core/ObjectRef.hpp"

#include <memory>

#include "EngineFixture.hpp"

namespace platform::test {
namespace {

using ObjectRefTest = EngineTest;

// A behaviour that remembers another object across frames.
struct Drzi : BehaviourOf<Drzi> {
  ObjectRef<GameObject> cilj;
};

TEST_F(ObjectRefTest, ReadsAsTheObjectUntilItsDestroyIsApplied) {
  GameObject* object = engine_.CreateObject("Cilj");
  Spy* spy = object->AddComponent<Spy>(nullptr, "cilj");
  ObjectRef<GameObject> ref = object;
  ObjectRef<Spy> spyRef = spy;
  ObjectRef<GameObject> empty;
  EXPECT_EQ(ref.Get(), object);
  EXPECT_EQ(spyRef.Get(), spy);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty, nullptr);

  GameObject::Destroy(object);
  EXPECT_EQ(ref.Get(), object) << "an object lives to the end of the frame of its Destroy";
  Step();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(spyRef.Get(), nullptr) << "a component dies with its object";
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(ObjectRefTest, ANewObjectAtTheFreedAddressIsNotTheOldOne) {
  // Objects of one size are freed and made again until the allocator hands out the old address;
  // the handle must tell the newcomer apart even then, which an address check cannot.
  GameObject* old = engine_.CreateObject("Star");
  const ObjectRef<GameObject> ref = old;
  const void* oldAddress = old;
  GameObject::Destroy(old);
  Step();
  bool reused = false;
  for (int i = 0; i < 64 && !reused; ++i) {
    GameObject* fresh = engine_.CreateObject("Nov");
    reused = static_cast<const void*>(fresh) == oldAddress;
    EXPECT_EQ(ref.Get(), nullptr) << "attempt " << i;
    if (!reused) {
      GameObject::Destroy(fresh);
      Step();
    }
  }
  if (!reused) GTEST_SKIP() << "the allocator never reused the address, so that case did not occur";
  EXPECT_TRUE(engine_.IsAlive(static_cast<const GameObject*>(oldAddress)))
      << "the address check is fooled, which is why the handle keeps the id";
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectRefTest, AnObjectOfAnEngineThatEndedIsNeverFoundInTheNextOne) {
  ObjectRef<GameObject> ref;
  {
    Engine other(std::make_unique<NullVideo>(540, 960), std::make_unique<NullAudio>(), nullptr);
    ref = other.CreateObject("Prolazni");
    EXPECT_TRUE(ref);
  }
  // The first engine is current again; a new object there gets an id never used before.
  GameObject* here = engine_.CreateObject("Prolazni");
  EXPECT_NE(here, nullptr);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectRefTest, ACopiedBehaviourKeepsPointingWhereTheTemplatesPointed) {
  GameObject* cilj = engine_.CreateObject("Cilj");
  GameObject* sablon = engine_.CreateTemplate("Sablon");
  sablon->AddComponent<Drzi>()->cilj = cilj;
  GameObject* kopija = GameObject::Instantiate(*sablon);
  EXPECT_EQ(kopija->GetComponent<Drzi>()->cilj.Get(), cilj);
  GameObject::Destroy(cilj);
  Step();
  EXPECT_EQ(kopija->GetComponent<Drzi>()->cilj.Get(), nullptr);
}

}  // namespace
}  // namespace platform::test
