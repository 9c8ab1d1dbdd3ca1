/*
 * Builds the opening scene, in which the player is asked for an age before the game loads.
 * NapraviPocetnu sets up the camera, backdrop and title, makes sure two shared helpers exist, then
 * builds the age question and a hidden waiting ring. Both are created before the GDPRController,
 * because their pointers are handed to it along with the index of the scene to load next.
 * Everything drawn has to be on the HUD layer, the one layer this camera shows.
 */
#include "scenes/Pocetna.hpp"

#include <string>

#include "consent/CustomDialogBridge.hpp"
#include "consent/GDPRController.hpp"
#include "consent/LocalizationManager.hpp"
#include "consent/LocalizationObjectController.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "consent/NeutralAgeScreenController.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/ConsentTexts.hpp"
#include "scenes/Oblici.hpp"
#include "services/BrojeviScena.hpp"

namespace scenes {

using platform::Color;
using platform::GameObject;

namespace {

// The drum: seven labels 0.72 units apart, each neighbour 80 % of the size and 55 % of the
// opacity of the next one towards the middle.
constexpr int kBrojGodina = 7;
// With seven labels the outermost ones are centred 3 * 0.58 = 1.74 units from the middle.
constexpr float kRazmak = 0.58f;
// The drum, its arrows and the question share the panel's green: the question in the light band
// under the panel's top edge (clear of the corner leaves), the drum and its arrows between that
// band and the confirm button.
constexpr float kSredinaBubnja = -0.34f;
// The arrows must clear the outer labels and the confirm button. The lower arrow is centred at
// -0.34 - 2.25 = -2.59 and ends at -2.92, while the button's top edge is at -2.975, so a larger
// offset or arrow soon makes them overlap.
constexpr float kOdSredineDoStrelice = 2.25f;
constexpr float kVelicinaStrelice = 0.66f;
constexpr float kVisinaPitanja = 2.94f;
// Texts on the green of the panel.
const Color kKrem = Color::Rgb(255, 246, 220);
const Color kSvetlo = Color::Rgb(255, 243, 160);

GameObject* NapraviCekanje(platform::Engine& engine) {
  GameObject* ceo = Objekat(engine, "GdprLoader", nullptr, {0, -3.6f, -0.2f}, kSlojHud);
  GameObject* krug = Objekat(engine, "GdprLoaderKrug", ceo, {0, 0, 0}, kSlojHud);
  for (int i = 0; i < 6; ++i) {
    GameObject* nosac = Objekat(engine, "GdprNosac" + std::to_string(i), krug, {}, kSlojHud);
    // Each holder sits at the ring's centre and is turned by a further 60 degrees; its picture,
    // 0.5 units out, is thereby carried onto a circle without any trigonometry.
    nosac->GetTransform().SetLocalEulerAngles({0, 0, -60.0f * static_cast<float>(i)});
    GameObject* banana = DeoUi(engine, "GdprSegment" + std::to_string(i), nosac, {0, 0.5f, 0}, "bananaMala",
                               {0.45f, 0.45f}, kSortHud, 6);
    // Opacity falls around the ring from 1.0 for the first picture to 0.3 for the sixth, which
    // makes the turning visible. A seventh picture would drop to 0.16 and an eighth to 0.02.
    banana->GetComponent<platform::SpriteRenderer>()->SetColor(
        Color{1, 1, 1, 1.0f - 0.14f * static_cast<float>(i)});
  }
  auto* okret = krug->AddComponent<platform::Animation>();
  // A full turn ends at the angle it began, so repeating it shows no jump. Real time keeps the
  // ring turning even while game time stands still.
  okret->AddClip(platform::AnimationClip("GdprOkret", 1.2f, true)
                     .Track("", platform::AnimatedProperty::RotationZ, {{0, 0}, {1.2f, -360}})
                     .UseRealTime());
  okret->SetDefaultClip("GdprOkret");
  // The ring starts hidden; it is left to the holder of the returned pointer to show it.
  ceo->SetActive(false);
  return ceo;
}

NeutralAgeScreenController* NapraviPitanjeGodine(platform::Engine& engine, platform::Camera* kamera) {
  GameObject* ekran = Objekat(engine, "NeutralAgeScreen", nullptr, {0, 0, 0}, kSlojHud);
  auto* pitanje = ekran->AddComponent<NeutralAgeScreenController>();
  pitanje->uiCamera = kamera;
  pitanje->scaleFactor = 0.8f;
  pitanje->alphaFactor = 0.55f;

  DeoUi(engine, "AgePanel", ekran, {0, 0.1f, 0.4f}, "ocenaPanel", {5.3f, 8.6f}, kSortHud, 1);
  platform::TextMesh* tekst =
      Tekst(engine, "AgeQuestion", ekran, {0, kVisinaPitanja, -0.01f}, "", 0.32f, kKrem, kSortHud, 5);
  tekst->SetPlace(4.2f, 2);
  // The question is created empty, and its wording is tied to this text id.
  tekst->GetGameObject().AddComponent<LocalizationObjectController>(platform::sdk::kTextAgeQuestion);

  // The middle slot's band.
  Deo(engine, "AgeIzbor", ekran, {0, kSredinaBubnja, 0.2f}, platform::SpriteShape::Rectangle, {3.0f, 0.66f},
      Color{0, 0, 0, 0.25f}, kSortHud, 2);
  GameObject* bubanj = Objekat(engine, "AgeBubanj", ekran, {0, 0, 0}, kSlojHud);
  for (int i = 0; i < kBrojGodina; ++i) {
    // Integer division makes label 3 the middle one. Label 0 gets +3 and y = 1.40, label 3 gets 0
    // and y = -0.34, label 6 gets -3 and y = -2.08.
    const int odSredine = kBrojGodina / 2 - i;  // whole labels from the middle one
    const float y = kSredinaBubnja + static_cast<float>(odSredine) * kRazmak;
    platform::TextMesh* godina =
        Tekst(engine, "Godina" + std::to_string(i), bubanj, {0, y, -0.01f}, "", 0.52f, kKrem, kSortHud, 6);
    // The labels are stored from top to bottom, so the middle slot is index 3.
    pitanje->TransformsArray.push_back(&godina->GetGameObject());
  }

  GameObject* gore = DugmeUi(engine, "UpArrow", ekran, {0, kSredinaBubnja + kOdSredineDoStrelice, -0.02f},
                             {kVelicinaStrelice, kVelicinaStrelice}, "strelicaLevo", "", kSortHud);
  // One picture serves both arrows, turned opposite ways. The press clips change just the scale,
  // so the turn survives a tap, and the square size keeps the tap area the same.
  gore->GetTransform().SetLocalEulerAngles({0, 0, -90});
  GameObject* dole = DugmeUi(engine, "DownArrow", ekran, {0, kSredinaBubnja - kOdSredineDoStrelice, -0.02f},
                             {kVelicinaStrelice, kVelicinaStrelice}, "strelicaLevo", "", kSortHud);
  dole->GetTransform().SetLocalEulerAngles({0, 0, 90});

  GameObject* potvrdi =
      DugmeUi(engine, "ConfirmBtn", ekran, {0, -3.45f, -0.02f}, {3.6f, 0.95f}, "dugmeZeleno", " ", kSortHud);
  if (platform::TextMesh* natpis = Natpis(potvrdi)) {
    // Replaces the size derived from the button's height, 0.95 * 0.45 = 0.4275.
    natpis->SetCharacterSize(0.4f);
    natpis->GetGameObject().AddComponent<LocalizationObjectController>(platform::sdk::kTextAgeConfirm);
  }
  pitanje->confirmBtn.object = potvrdi;
  return pitanje;
}

}  // namespace

void NapraviPocetnu(platform::Engine& engine) {
  GameObject* kameraObjekat = Objekat(engine, "PocetnaKamera", nullptr, {0, 0, -10}, kSlojHud);
  auto* kamera = kameraObjekat->AddComponent<platform::Camera>();
  kamera->SetOrthographicSize(5);
  kamera->SetBackgroundColor(Color::Rgb(24, 32, 64));
  // The mask has one bit per layer, here 1 << 5 = 32. Parentless parts from DeoUi land on that
  // layer by default.
  kamera->SetCullingMask(1u << kSlojHud);

  DeoUi(engine, "PocetnaPozadina", nullptr, {0, 0, 1.0f}, "ucitavanjePozadina", {6.2f, 10.4f}, kSortHud, 0);
  GameObject* naslov =
      DeoUi(engine, "PocetnaNaslov", nullptr, {0, 4.45f, 0.5f}, "naslovTabla", {3.2f, 0.8f}, kSortHud, 1);
  Tekst(engine, "PocetnaNaslovTekst", naslov, {0, 0.03f, -0.01f}, "Bananorbit", 0.46f, kSvetlo, kSortHud, 2);

  // An instance that already exists is kept, so building this scene again does not add a second
  // one.
  if (MiscellaneousHelper::_instance == nullptr) {
    engine.CreateObject("MiscellaneousHelper")->AddComponent<MiscellaneousHelper>();
  }
  if (CustomDialogBridge::_customDialogBridgeInstance == nullptr) {
    engine.CreateObject("CustomDialogBridge")->AddComponent<CustomDialogBridge>();
  }

  NeutralAgeScreenController* pitanje = NapraviPitanjeGodine(engine, kamera);
  GameObject* cekanje = NapraviCekanje(engine);

  // The controller and the texts' manager share an object that lives on after this scene, so that
  // the settings screen and the connectivity gate find them later.
  GameObject* gdpr = engine.CreateObject("GDPRController");
  gdpr->AddComponent<LocalizationManager>();
  auto* kontroler = gdpr->AddComponent<GDPRController>();
  kontroler->_neutralAgeScreenController = pitanje;
  kontroler->_loader = cekanje;
  kontroler->sceneToLoadIndex = scena::kUcitavanje;
  kontroler->useNeutralAgeScreen = true;
  kontroler->testGDPR = false;
}

}  // namespace scenes
