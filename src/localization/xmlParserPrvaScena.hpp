#pragma once

#include "localization/LokalizovaniTekstovi.hpp"
#include "platform/core/Behaviour.hpp"

// The first scene's text loader: two slots, both showing entry 45, filled each time its object
// becomes active.
class xmlParserPrvaScena : public platform::BehaviourOf<xmlParserPrvaScena>, public LokalizovaniTekstovi {
 public:
  static constexpr int kBrojSlotova = 2;

  xmlParserPrvaScena() : LokalizovaniTekstovi({45, 45}) {}
  xmlParserPrvaScena(const xmlParserPrvaScena& other) = default;

  void OnEnable() override;
};
