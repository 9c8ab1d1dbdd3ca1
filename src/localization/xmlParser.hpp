#pragma once

#include <vector>

#include "localization/LokalizovaniTekstovi.hpp"
#include "platform/core/Behaviour.hpp"

// The game scene's text loader: fills the scene's 75 interface texts with the current language
// each time its object becomes active and when the language picker calls `PromeniJezik`.
class xmlParser : public platform::BehaviourOf<xmlParser>, public LokalizovaniTekstovi {
 public:
  static constexpr int kBrojSlotova = 75;

  // The settings screen's language name and its shadow: they take entry 4's scale (their text
  // is the settings screen's).
  platform::TextMesh* imeJezikaScale = nullptr;
  platform::TextMesh* imeJezikaScaleShadow = nullptr;

  xmlParser();
  xmlParser(const xmlParser& other) = default;

  void OnEnable() override;

  // Entry positions of the 75 slots.
  static const std::vector<int>& Pozicije();

 protected:
  std::vector<platform::TextMesh*> SkaliraSeKaoUnos4() const override;
};
