#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The registry the physics worlds keep of their colliders and bodies: adding appends, removing
// puts the last member in the removed one's place, so both take constant time whatever the
// count. Each member keeps its own place in the list (the field `Place`), which is how removal
// finds it. The order is that of adding until something is removed; whoever needs a fixed order
// sorts by a number of its own.
template <class T, std::size_t T::*Place>
class SwapRemoveList {
 public:
  void Add(T& member) {
    member.*Place = members_.size();
    members_.push_back(&member);
  }
  // `member` must be in the list.
  void Remove(T& member) {
    const std::size_t place = member.*Place;
    members_[place] = members_.back();
    members_[place]->*Place = place;
    members_.pop_back();
  }

  std::size_t size() const { return members_.size(); }
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  const std::vector<T*>& Members() const { return members_; }

 private:
  std::vector<T*> members_;
};

}  // namespace platform
