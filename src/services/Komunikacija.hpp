#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"

// The application-wide coordinator on the kept-alive object "Komunikacija", made by the loading
// scene. Screens find it by that name (or through `instance`) and skip every call when it is
// absent. Its operations are also answered as messages of the same names.
class Komunikacija : public platform::BehaviourOf<Komunikacija> {
 public:
  // The live coordinator, set when its object is created.
  static Komunikacija* instance;
  // True while an overlay advertisement reported by the platform side is on screen; the screens'
  // back key then asks the coordinator to take it away instead of navigating.
  static bool Chartboost;
  // Whether the device had a network connection at the last check; achievement progress is
  // counted only while it is true.
  static bool imaInternet;
  // Tall-screen flag (width / height below 0.56); recomputed at start-up.
  static bool iphoneX;
  // Whether the settings screen may offer the consent form (from remote configuration).
  static bool revoke_consent_settings_required;

  static void ResetStatics();

  Komunikacija() = default;
  Komunikacija(const Komunikacija& other) = default;

  void Awake() override;
  void OnDestroy() override;

  // Starts loading the game scene (build index 2) asynchronously.
  void UpaliIgru();
  // Forwards an analytics event; dropped while there is no analytics logger.
  void LogujDogadjaj(const std::string& imeDogadjaja);
  // Schedules the reminder notifications / cancels every pending one; skipped while there is
  // no notification manager.
  void ZakaziNotifikacije();
  void ObrisiNotifikacije();
};
