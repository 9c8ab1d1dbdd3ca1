// The physics worlds' registry: every removal order leaves exactly the members not removed, each
// knowing its own place.
#include "platform/physics/SwapRemoveList.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Member {
  int name = 0;
  std::size_t place = 99;
};
using List = platform::SwapRemoveList<Member, &Member::place>;

// Every member in the list sits where its place says, and the list holds exactly `names`.
void ExpectHolds(const List& list, std::vector<int> names) {
  std::vector<int> held;
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list.Members()[i]->place, i) << "member " << list.Members()[i]->name;
    held.push_back(list.Members()[i]->name);
  }
  std::sort(held.begin(), held.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(held, names);
}

TEST(SwapRemoveList, EveryRemovalOrderKeepsTheOthersAndTheirPlaces) {
  std::array<int, 4> order = {0, 1, 2, 3};
  do {
    std::array<Member, 4> members{{{0}, {1}, {2}, {3}}};
    List list;
    for (Member& m : members) list.Add(m);
    std::vector<int> left = {0, 1, 2, 3};
    for (int name : order) {
      list.Remove(members[static_cast<std::size_t>(name)]);
      left.erase(std::find(left.begin(), left.end(), name));
      ExpectHolds(list, left);
    }
    EXPECT_EQ(list.size(), 0u);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SwapRemoveList, AddsInOrderAndAMemberAddedAfterARemovalTakesTheEnd) {
  std::array<Member, 3> members{{{0}, {1}, {2}}};
  List list;
  list.Add(members[0]);
  list.Add(members[1]);
  EXPECT_EQ(members[1].place, 1u);
  list.Remove(members[0]);
  EXPECT_EQ(members[1].place, 0u) << "the last took the removed one's place";
  list.Add(members[2]);
  EXPECT_EQ(members[2].place, 1u);
  ExpectHolds(list, {1, 2});
}

}  // namespace
