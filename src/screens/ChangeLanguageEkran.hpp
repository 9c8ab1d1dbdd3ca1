#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/Jezici.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class kontrolaEkrana;
class kontrolaZvuka;
class xmlParser;

// The language picker (screen 5): one flag button per language, "JezikDugme0" (English) to
// "JezikDugme20" (Korean), each with the language's own name under it. It highlights the stored
// language and moves the marker onto its flag; a tap on a flag stores that language and has the
// game scene's text loader show every text in it at once. Back key: the settings screen.
class ChangeLanguageEkran : public platform::BehaviourOf<ChangeLanguageEkran>, public TapDugmad {
 public:
  // Name of the flag buttons, followed by the language's position in decimal.
  static constexpr std::string_view kImeZastave = "JezikDugme";

  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  // The game scene's text loader; may be absent.
  xmlParser* JezikSkripta = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;
  platform::Transform* Obelezivac = nullptr;
  // The flag buttons in the order of the language table; each has a sprite renderer.
  std::vector<platform::GameObject*> zastaveDrzava;
  platform::Color Providna = platform::Color::Rgb(255, 255, 255, 90);
  platform::Color Neprovidna = platform::Color::White();
  std::array<std::string, lokalizacija::kBrojJezika> ImenaLok;

  ChangeLanguageEkran();
  ChangeLanguageEkran(const ChangeLanguageEkran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Tints the flag at `jezikBroj` opaque and every other one faint, puts the marker on it and
  // stores its key; a number outside the table only tints every flag faint.
  void PromeniJezik(int jezikBroj);
  void SrediJezik();
  void KlikNaObjekat(const std::string& imeObjekta);

  // The language position written in a flag button's name from its eleventh character on;
  // nothing when that is not a plain decimal number.
  static std::optional<int> BrojIzImena(std::string_view imeObjekta);
};
