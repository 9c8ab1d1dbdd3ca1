#pragma once

#include "platform/core/Behaviour.hpp"

// Starts crash reporting: at its first activation it checks the analytics SDK's dependencies
// (the answer comes on the SDK's thread) and takes the default app when they are there.
class CrashlyticsInit : public platform::BehaviourOf<CrashlyticsInit> {
 public:
  void Start() override;
};
