#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/KretanjeBanana.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::GameObject;

// A banana template: its look, a trigger box and the flight behaviour. Templates are never
// drawn or found; the play controller copies them at the muzzle.
GameObject* Sablon(platform::Engine& engine, const char* ime, const char* slika, platform::Vec2 velicina) {
  GameObject* t = engine.CreateTemplate(ime);
  t->SetLayer(kSlojPolja);
  Slika(t, slika, velicina, kSortPolje, 40);
  auto* kol = t->AddComponent<platform::BoxCollider2D>();
  kol->SetSize({polje::kVelicinaBanane, polje::kVelicinaBanane});
  kol->SetIsTrigger(true);
  t->AddComponent<KretanjeBanana>();
  return t;
}

}  // namespace

Banane NapraviBanane(platform::Engine& engine) {
  Banane b;
  b.obicna = Sablon(engine, "Banana", "banana", {0.5f, 0.32f});
  b.smanjivanje = Sablon(engine, "BananaSmanjivanje", "bananaSmanjivanje", {0.5f, 0.32f});
  b.bomba = Sablon(engine, "Bomba", "bomba", {0.42f, 0.42f});
  return b;
}

}  // namespace scenes
