#include "platform/core/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/KretanjeBanana.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

// A banana template: its look, a trigger box and the flight behaviour. Templates are never
// drawn or found; the play controller copies them at the muzzle.
GameObject* Sablon(platform::Engine& engine, const char* ime, Color boja, Color vrh, bool bomba) {
  GameObject* t = engine.CreateTemplate(ime);
  t->SetLayer(kSlojPolja);
  if (bomba) {
    Oblik(t, SpriteShape::Ellipse, {0.36f, 0.36f}, boja, kSortPolje, 40);
    Deo(engine, "Fitilj", t, {0.1f, 0.17f, 0}, SpriteShape::Rectangle, {0.06f, 0.14f}, vrh, kSortPolje, 41);
  } else {
    Oblik(t, SpriteShape::Ellipse, {0.42f, 0.2f}, boja, kSortPolje, 40);
    Deo(engine, "Peteljka", t, {0.21f, 0.03f, 0}, SpriteShape::Rectangle, {0.07f, 0.07f}, vrh, kSortPolje, 41);
  }
  auto* kol = t->AddComponent<platform::BoxCollider2D>();
  kol->SetSize({polje::kVelicinaBanane, polje::kVelicinaBanane});
  kol->SetIsTrigger(true);
  t->AddComponent<KretanjeBanana>();
  return t;
}

}  // namespace

Banane NapraviBanane(platform::Engine& engine) {
  Banane b;
  b.obicna = Sablon(engine, "Banana", Color::Rgb(250, 215, 60), Color::Rgb(110, 80, 40), false);
  b.smanjivanje = Sablon(engine, "BananaSmanjivanje", Color::Rgb(80, 200, 90), Color::Rgb(30, 90, 40), false);
  b.bomba = Sablon(engine, "Bomba", Color::Rgb(35, 35, 40), Color::Rgb(255, 170, 40), true);
  return b;
}

}  // namespace scenes
