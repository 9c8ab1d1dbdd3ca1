#include "platform/core/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animation.hpp"
#include "screens/PauzaEkran.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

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

  GameObject* panel = Deo(engine, "PauzaPanel", ekran, {}, SpriteShape::Rectangle, {4.4f, 6.2f},
                          Color::Rgb(45, 70, 120), kSortPauza, 1);
  // The pause sign says "paused" in every language.
  GameObject* znak = Objekat(engine, "PauzaZnak", panel, {0, 2.35f, -0.1f}, kSlojHud);
  for (float s : {-1.0f, 1.0f}) {
    Deo(engine, s < 0 ? "PauzaZnakLevo" : "PauzaZnakDesno", znak, {s * 0.2f, 0, 0}, SpriteShape::Rectangle,
        {0.2f, 0.7f}, Color::White(), kSortPauza, 2);
  }
  Dugme(engine, "xPauzaDugme", panel, {1.8f, 2.7f, -0.2f}, {0.6f, 0.6f}, Color::Rgb(200, 70, 70), "x", kSortPauza);
  tekstovi.slotovi[slot::kResume] = Natpis(Dugme(engine, "ResumeDugme", panel, {0, 1.2f, -0.2f}, {3.0f, 0.85f},
                                                 Color::Rgb(60, 170, 90), "Resume", kSortPauza));
  tekstovi.slotovi[slot::kRestartPauza] = Natpis(Dugme(engine, "RestartDugme", panel, {0, 0.0f, -0.2f},
                                                       {3.0f, 0.85f}, Color::Rgb(230, 160, 50), "Restart", kSortPauza));
  tekstovi.slotovi[slot::kMeniPauza] = Natpis(Dugme(engine, "MenuDugme", panel, {0, -1.2f, -0.2f}, {3.0f, 0.85f},
                                                    Color::Rgb(80, 120, 200), "Menu", kSortPauza));
  tekstovi.slotovi[slot::kIzlazPauza] = Natpis(Dugme(engine, "QuitDugme", panel, {0, -2.4f, -0.2f}, {3.0f, 0.85f},
                                                     Color::Rgb(150, 60, 60), "Quit", kSortPauza));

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
