#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animation.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "screens/PauzaEkran.hpp"

namespace scenes {

using platform::AnimatedProperty;
using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

GameObject* NapraviPauzaEkran(platform::Engine& engine, GameObject* roditelj, const Kamere& kamere,
                              TekstoviIgre& tekstovi) {
  GameObject* ekran = Objekat(engine, "PauzaEkran", roditelj, {0, 0, -3}, kSlojHud);
  // A veil over the whole screen takes every tap that misses the panel's buttons, so the play
  // screen's pause button underneath is never pressed while the pause screen is open.
  GameObject* zastor = Deo(engine, "PauzaZastor", ekran, {0, 0, 0.2f}, SpriteShape::Rectangle, {6.2f, 10.4f},
                           Color::Rgb(10, 15, 30, 150), kSortPauza, 0);
  zastor->AddComponent<platform::BoxCollider>()->SetSize({6.2f, 10.4f, 0.2f});

  GameObject* panel = Objekat(engine, "PauzaPanel", ekran, {}, kSlojHud);
  UiSlika(panel, "pauzaPanel", {4.4f, 6.2f}, kSortPauza, 1);
  // The pause sign says "paused" in every language, on the panel's wooden header.
  GameObject* znak = Objekat(engine, "PauzaZnak", panel, {0, 2.5f, -0.1f}, kSlojHud);
  UiSlika(znak, "ikonaPauza", {0.75f, 0.75f}, kSortPauza, 2);
  DugmeZatvori(engine, "xPauzaDugme", panel, {1.8f, 2.7f, -0.2f}, kSortPauza);
  const platform::Vec2 dugme{3.0f, 0.85f};
  tekstovi.slotovi[slot::kResume] = Natpis(
      DugmeUi(engine, "ResumeDugme", panel, {0, 1.2f, -0.2f}, dugme, "dugmeZeleno", "Resume", kSortPauza));
  tekstovi.slotovi[slot::kRestartPauza] =
      Natpis(DugmeUi(engine, "RestartDugme", panel, {0, 0.0f, -0.2f}, dugme, "dugmeDrvo", "Restart",
                     kSortPauza, kNatpisNaDrvetu));
  tekstovi.slotovi[slot::kMeniPauza] = Natpis(DugmeUi(engine, "MenuDugme", panel, {0, -1.2f, -0.2f}, dugme,
                                                      "dugmeDrvo", "Menu", kSortPauza, kNatpisNaDrvetu));
  tekstovi.slotovi[slot::kIzlazPauza] = Natpis(
      DugmeUi(engine, "QuitDugme", panel, {0, -2.4f, -0.2f}, dugme, "dugmeCrveno", "Quit", kSortPauza));

  // Opening darkens the veil and fades the panel in over half a second; closing is the same
  // backwards. The buttons keep their place throughout, so a tap during either lands where the
  // player sees the button.
  const float zastorA = 150 / 255.0f;
  platform::AnimationClip otvaranje("PauzaEkran", 0.5f);
  otvaranje.Track("PauzaZastor", AnimatedProperty::ColorA, {{0, 0}, {0.5f, zastorA}});
  otvaranje.Track("PauzaPanel", AnimatedProperty::ColorA, {{0, 0.2f}, {0.5f, 1}});
  platform::AnimationClip zatvaranje("PauzaEkranReverse", 0.5f);
  zatvaranje.Track("PauzaZastor", AnimatedProperty::ColorA, {{0, zastorA}, {0.5f, 0}});
  zatvaranje.Track("PauzaPanel", AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0.2f}});
  auto* animacija = ekran->AddComponent<platform::Animation>();
  animacija->AddClip(std::move(otvaranje));
  animacija->AddClip(std::move(zatvaranje));

  auto* pauza = ekran->AddComponent<PauzaEkran>();
  pauza->HudCamera = kamere.hud;
  ekran->SetActive(false);
  return ekran;
}

}  // namespace scenes
