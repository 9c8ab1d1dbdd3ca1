// The monkeys' speed as both aiming players measure it: over the fixed steps since the last
// measurement, never over a frame that ran none.
#include "play/BrzinaMajmuna.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Vec3;

TEST(BrzinaMajmuna, MeasuresOverTheFixedStepsSinceTheLastSampleAndKeepsItOverFramesWithoutOne) {
  BrzinaMajmuna b;
  EXPECT_FALSE(b.Izmeri(1, {0, 1, 0}, {0, -1, 0})) << "the first frame only takes a sample";
  EXPECT_EQ(b.Gore().x, 0.0f);

  // Two steps of 0.02 s: the upper monkey walked 0.1 to the right, the lower 0.06 to the left.
  ASSERT_TRUE(b.Izmeri(2, {0.1f, 1, 0}, {-0.06f, -1, 0}));
  EXPECT_NEAR(b.Gore().x, 2.5f, 1e-4f);
  EXPECT_NEAR(b.Dole().x, -1.5f, 1e-4f);

  // A frame without a fixed step: the monkeys have not moved, and the speed is not taken as 0.
  EXPECT_FALSE(b.Izmeri(0, {0.1f, 1, 0}, {-0.06f, -1, 0}));
  EXPECT_NEAR(b.Gore().x, 2.5f, 1e-4f);

  // The next step is measured from the last sample, one step back.
  ASSERT_TRUE(b.Izmeri(1, {0.08f, 1, 0}, {-0.06f, -1, 0}));
  EXPECT_NEAR(b.Gore().x, -1.0f, 1e-4f) << "it turned";
  EXPECT_NEAR(b.Dole().x, 0.0f, 1e-4f) << "it stopped";
}

}  // namespace
