/*
 * Turns names, positions, sizes and pictures into scene objects, each helper adding a little to
 * the one below it. Objekat creates the object, places it and sets its layer; Oblik, Slika and
 * UiSlika put a sprite on an existing object, and the Deo family does both steps at once. Buttons
 * pass through OpremiDugme, which adds the tap box, label and press animation. Parts find each
 * other by object name, so the name endings used here are a contract between the functions. No
 * state is kept between calls.
 */
#include "scenes/Oblici.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/TextMesh.hpp"

namespace scenes {

using platform::AnimatedProperty;
using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

void ImenujSortiranja() {
  platform::SortingLayers::Define("Polje", kSortPolje);
  platform::SortingLayers::Define("Hud", kSortHud);
  platform::SortingLayers::Define("Tutorijal", kSortTutorijal);
  platform::SortingLayers::Define("Pauza", kSortPauza);
  platform::SortingLayers::Define("Kraj", kSortKraj);
}

GameObject* Objekat(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                    int sloj) {
  GameObject* o = engine.CreateObject(std::move(ime), roditelj);
  o->GetTransform().SetLocalPosition(pozicija);
  o->SetLayer(sloj);
  return o;
}

platform::SpriteRenderer* Oblik(GameObject* objekat, platform::SpriteShape oblik, Vec2 velicina, Color boja,
                                int sortiranje, int red) {
  auto* s = objekat->AddComponent<platform::SpriteRenderer>(oblik, velicina, boja);
  s->SetSortingLayer(sortiranje);
  s->SetOrderInLayer(red);
  return s;
}

platform::SpriteRenderer* Slika(GameObject* objekat, const std::string& slika, Vec2 velicina, int sortiranje,
                                int red) {
  platform::SpriteRenderer* s =
      Oblik(objekat, platform::SpriteShape::Rectangle, velicina, Color::White(), sortiranje, red);
  // The path is built in steps: UiSlika passes "ui/dugmeX", which becomes "art/ui/dugmeX" here.
  s->SetImage("art/" + slika);
  return s;
}

GameObject* DeoSlika(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                     const std::string& slika, Vec2 velicina, int sortiranje, int red) {
  // A child takes its parent's layer, so the same camera draws both. Without a parent it falls to
  // the play field, whereas Tekst and DeoUi fall to the HUD layer.
  const int sloj = roditelj ? roditelj->Layer() : kSlojPolja;
  GameObject* o = Objekat(engine, std::move(ime), roditelj, pozicija, sloj);
  Slika(o, slika, velicina, sortiranje, red);
  return o;
}

float VelicinaKamere(const platform::Engine& engine) {
  const int w = engine.ScreenWidth();
  const int h = engine.ScreenHeight();
  // A screen without a size yet gets the reference value, which also keeps the division below from
  // dividing by zero.
  if (w <= 0 || h <= 0) return kPolaVisineReferentnog;
  // Half the height needed to show the reference width. At 540 x 960 it is 2.8125 * 960 / 540 = 5;
  // at 1080 x 2400 it grows to 6.25; at 768 x 1024 it is 3.75, so the reference 5 wins and extra
  // width is shown instead.
  const float poWidth = kPolaSirineReferentnog * static_cast<float>(h) / static_cast<float>(w);
  return poWidth > kPolaVisineReferentnog ? poWidth : kPolaVisineReferentnog;
}

void NapraviZavese(platform::Engine& engine, int sloj, Color boja) {
  // Far larger than any screen shape needs; each bar starts at an edge of the pictures.
  constexpr float kDaleko = 40.0f;
  GameObject* zavese = Objekat(engine, "Zavese", nullptr, {0, 0, -9}, sloj);
  // Each centre lies half a bar beyond the picture's edge: the right bar is centred at 3.1 + 20 =
  // 23.1 and covers x from 3.1 to 43.1. The bars are 80 units long the other way, so they overlap
  // at the corners and leave no gap there.
  const struct {
    const char* ime;
    Vec3 centar;
    Vec2 velicina;
  } delovi[] = {
      {"ZavesaLevo", {-(kPolaSirineSlike + kDaleko / 2), 0, 0}, {kDaleko, 2 * kDaleko}},
      {"ZavesaDesno", {kPolaSirineSlike + kDaleko / 2, 0, 0}, {kDaleko, 2 * kDaleko}},
      {"ZavesaGore", {0, kPolaVisineSlike + kDaleko / 2, 0}, {2 * kDaleko, kDaleko}},
      {"ZavesaDole", {0, -(kPolaVisineSlike + kDaleko / 2), 0}, {2 * kDaleko, kDaleko}},
  };
  for (const auto& d : delovi) {
    // The bars inherit `sloj` from their parent, and the high order on the last sorting layer
    // keeps them over the end screen's own parts.
    GameObject* zavesa = Deo(engine, d.ime, zavese, d.centar, platform::SpriteShape::Rectangle, d.velicina,
                             boja, kSortKraj, 30000);
    // The bars stop the taps as they stop the eye: a camera ray meets them before any button
    // standing behind them, and no screen answers to their names.
    zavesa->AddComponent<platform::BoxCollider>()->SetSize({d.velicina.x, d.velicina.y, 0.2f});
  }
}

GameObject* Deo(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                platform::SpriteShape oblik, Vec2 velicina, Color boja, int sortiranje, int red) {
  const int sloj = roditelj ? roditelj->Layer() : kSlojPolja;
  GameObject* o = Objekat(engine, std::move(ime), roditelj, pozicija, sloj);
  Oblik(o, oblik, velicina, boja, sortiranje, red);
  return o;
}

platform::TextMesh* Tekst(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                          std::string tekst, float velicina, Color boja, int sortiranje, int red,
                          platform::TextAnchor sidro) {
  // Parentless texts go to the HUD layer, unlike parentless shapes from Deo.
  const int sloj = roditelj ? roditelj->Layer() : kSlojHud;
  GameObject* o = Objekat(engine, std::move(ime), roditelj, pozicija, sloj);
  auto* t = o->AddComponent<platform::TextMesh>(std::move(tekst), velicina, sidro);
  t->SetColor(boja);
  t->SetSortingLayer(sortiranje);
  t->SetOrderInLayer(red);
  return t;
}

TekstISenka TekstSaSenkom(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                          std::string tekst, float velicina, Color boja, int sortiranje, int red,
                          platform::TextAnchor sidro) {
  TekstISenka t;
  // A shadow as dark as a dark text, or a wide offset, reads as the word written twice; the
  // shadow lies close under the letters and sets them off from what is behind: dark under a light
  // text, a faint light edge under a dark one.
  const float pomak = velicina * 0.035f;
  // Perceived brightness, with green weighing most. White gives 1.0 and gets the dark shadow;
  // kNatpisNaDrvetu gives about 0.2 and gets the light edge.
  const float svetlina = 0.299f * boja.r + 0.587f * boja.g + 0.114f * boja.b;
  const Color senka = svetlina < 0.5f ? Color{1, 1, 1, 0.35f} : Color::Rgb(0, 0, 0, 110);
  // The shadow is built first because it copies `ime` and `tekst`, which the second call moves
  // away; swapped, it would be made from moved-from strings. It sits slightly deeper and one order
  // lower, so `red - 1` should be free for it.
  t.senka =
      Tekst(engine, ime + "Senka", roditelj, {pozicija.x + pomak, pozicija.y - pomak, pozicija.z + 0.001f},
            tekst, velicina, senka, sortiranje, red - 1, sidro);
  t.tekst = Tekst(engine, std::move(ime), roditelj, pozicija, std::move(tekst), velicina, boja, sortiranje,
                  red, sidro);
  return t;
}

platform::TextMesh* Natpis(GameObject* dugme) {
  // Relies on the child name OpremiDugme gives: "ResumeDugme" holds "ResumeDugmeNatpis". Renaming
  // the button alone after it is built would make this return null.
  GameObject* natpis = dugme != nullptr ? dugme->FindChild(dugme->Name() + "Natpis") : nullptr;
  return natpis != nullptr ? natpis->GetComponent<platform::TextMesh>() : nullptr;
}

namespace {

// What makes an object a tap button: the box the camera rays hit, the label, and the pressed
// look: shrunk a little, and with a face picture (`slika`) also a shade of it over the face that
// darkens while the button is held. The shade is a child of its own, so the pressed look never
// touches the face's colour, which screens set (the language picker fades its plates).
void OpremiDugme(platform::Engine& engine, GameObject* d, Vec2 velicina, std::string natpis,
                 Color bojaNatpisa, int sortiranje, const std::string& slika) {
  d->AddComponent<platform::BoxCollider>()->SetSize({velicina.x, velicina.y, 0.2f});
  // An empty label creates no child at all, so Natpis later returns null. A caller that fills the
  // text in later has to pass something, such as a single space.
  if (!natpis.empty()) {
    // The label takes 45 % of the button's height: 0.3825 units on a button 0.85 high.
    const float visina = velicina.y * 0.45f;
    Tekst(engine, d->Name() + "Natpis", d, {0, 0, -0.01f}, std::move(natpis), visina, bojaNatpisa, sortiranje,
          11);
  }
  // The two clips mirror each other: the release starts at 0.9, where the press ends, so the
  // button does not jump between them.
  platform::AnimationClip dole = Skaliranje("DugmeDole", "", 1.0f, 0.9f, 0.06f);
  platform::AnimationClip gore = Skaliranje("DugmeGore", "", 0.9f, 1.0f, 0.06f);
  if (!slika.empty()) {
    // This name ties the shade to its tracks below; the child and both clips must use the same
    // one.
    const std::string ime = d->Name() + "Pritisak";
    GameObject* senka = Objekat(engine, ime, d, {0, 0, -0.005f}, kSlojHud);
    // Using the face's own picture gives the shade the same outline. It starts fully transparent
    // and stands between the face and the label, at z -0.005 against the label's -0.01.
    UiSlika(senka, slika, velicina, sortiranje, 10)->SetColor(Color{0, 0, 0, 0});
    constexpr float kPritisnut = 0.25f;
    dole.Track(ime, AnimatedProperty::ColorA, {{0, 0}, {0.06f, kPritisnut}});
    gore.Track(ime, AnimatedProperty::ColorA, {{0, kPritisnut}, {0.06f, 0}});
  }
  auto* animacija = d->AddComponent<platform::Animation>();
  // The clips are moved into the component here, so any track has to be added before this point.
  animacija->AddClip(std::move(dole.UseRealTime()));
  animacija->AddClip(std::move(gore.UseRealTime()));
  auto* animator = d->AddComponent<platform::Animator>();
  animator->AddBool("dugmePritisnuto", false);
  // These must match the clip names given above: true plays the first, false the second.
  animator->OnBool("dugmePritisnuto", "DugmeDole", "DugmeGore");
}

}  // namespace

GameObject* Dugme(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                  Vec2 velicina, Color boja, std::string natpis, int sortiranje) {
  // Buttons are put on the HUD layer whatever their parent's layer is, unlike the parts made by
  // Deo.
  GameObject* d = Objekat(engine, std::move(ime), roditelj, pozicija, kSlojHud);
  Oblik(d, platform::SpriteShape::Rectangle, velicina, boja, sortiranje, 10);
  // With no face picture there is no shade, so a press shows by the shrink alone.
  OpremiDugme(engine, d, velicina, std::move(natpis), Color::White(), sortiranje, {});
  return d;
}

platform::AnimationClip Skaliranje(std::string ime, const std::string& meta, float od, float doVrednosti,
                                   float trajanje) {
  platform::AnimationClip clip(std::move(ime), trajanje);
  // Both axes get the same keys, which keeps the target's proportions. The clip is returned
  // without UseRealTime, so callers that need it add it themselves, as the buttons do.
  clip.Track(meta, AnimatedProperty::ScaleX, {{0, od}, {trajanje, doVrednosti}});
  clip.Track(meta, AnimatedProperty::ScaleY, {{0, od}, {trajanje, doVrednosti}});
  return clip;
}

platform::AnimationClip Puls(std::string ime, const std::string& meta, float osnova, float vrh,
                             float trajanje) {
  platform::AnimationClip clip(std::move(ime), trajanje);
  // `vrh` is a factor, not a scale. With osnova 0.5, vrh 1.2 and trajanje 1, the scale goes from
  // 0.5 to 0.6 at 0.4 s and is back at 0.5 at 1 s, so the rise is quicker than the fall.
  const std::vector<platform::Keyframe> kljucevi = {
      {0, osnova}, {trajanje * 0.4f, osnova * vrh}, {trajanje, osnova}};
  clip.Track(meta, AnimatedProperty::ScaleX, kljucevi);
  clip.Track(meta, AnimatedProperty::ScaleY, kljucevi);
  return clip;
}

platform::SpriteRenderer* UiSlika(GameObject* objekat, const std::string& slika, Vec2 velicina,
                                  int sortiranje, int red) {
  return Slika(objekat, "ui/" + slika, velicina, sortiranje, red);
}

GameObject* DeoUi(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                  const std::string& slika, Vec2 velicina, int sortiranje, int red) {
  const int sloj = roditelj ? roditelj->Layer() : kSlojHud;
  GameObject* o = Objekat(engine, std::move(ime), roditelj, pozicija, sloj);
  UiSlika(o, slika, velicina, sortiranje, red);
  return o;
}

GameObject* DugmeUi(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                    Vec2 velicina, const std::string& slika, std::string natpis, int sortiranje,
                    Color bojaNatpisa) {
  GameObject* d = Objekat(engine, std::move(ime), roditelj, pozicija, kSlojHud);
  UiSlika(d, slika, velicina, sortiranje, 10);
  // The picture is handed on a second time so that the press shade can be cut from it.
  OpremiDugme(engine, d, velicina, std::move(natpis), bojaNatpisa, sortiranje, slika);
  return d;
}

GameObject* DugmeZatvori(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec3 pozicija,
                         int sortiranje) {
  // The cross is part of the picture, so the label stays empty and Natpis gives null for this
  // button.
  return DugmeUi(engine, std::move(ime), roditelj, pozicija, {0.6f, 0.6f}, "dugmeX", "", sortiranje);
}

}  // namespace scenes
