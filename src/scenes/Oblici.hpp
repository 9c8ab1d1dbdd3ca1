#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/render/AnimationClip.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {
class Engine;
class GameObject;
class TextMesh;
}  // namespace platform

// Small builders the game scene is made of: flat shapes, texts and tap buttons, on the layers
// and sorting layers the two cameras of the scene divide between them.
namespace scenes {

// The play field is drawn by the main camera (which the bomb warning shakes), everything a
// player taps by the HUD camera, which never moves.
inline constexpr int kSlojPolja = 0;
inline constexpr int kSlojHud = 5;

// The HUD camera shows 10 units of height; on the 540 x 960 reference screen that is 5.625
// units of width, of which a text may use this much, a margin left on either side.
inline constexpr float kSirinaEkrana = 5.2f;

// The pictures every scene is drawn on: 6.2 x 10.4 units around the origin. The cameras show at
// least the reference screen's 5.625 x 10 of it; on a screen of another shape the rest of the
// window is covered by curtains of the bars' colour, so that nothing is seen beside the pictures.
inline constexpr float kPolaSirineSlike = 3.1f;
inline constexpr float kPolaVisineSlike = 5.2f;
inline constexpr float kPolaSirineReferentnog = 2.8125f;
inline constexpr float kPolaVisineReferentnog = 5.0f;

// The orthographic size (half the height shown) that fits the reference screen's width and
// height into the engine's screen: 5 on 9:16 or wider, more on a narrower screen.
float VelicinaKamere(const platform::Engine& engine);

// Sorting layers, back to front.
enum Sortiranje : int {
  kSortPolje = 0,
  kSortHud = 1,
  kSortTutorijal = 2,
  kSortPauza = 3,
  kSortKraj = 4,
};

// Names the sorting layers above ("Polje", "Hud", "Tutorijal", "Pauza", "Kraj"; "Default" is
// layer 0 too), so that scene code (TextLayer) can pick one by name.
void ImenujSortiranja();

// A child object at a local position, on the given layer.
platform::GameObject* Objekat(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                              platform::Vec3 pozicija, int sloj);

// A flat shape on the object.
platform::SpriteRenderer* Oblik(platform::GameObject* objekat, platform::SpriteShape oblik,
                                platform::Vec2 velicina, platform::Color boja, int sortiranje, int red);

// A picture of assets/art on the object ("sfera" shows art/sfera), untinted.
platform::SpriteRenderer* Slika(platform::GameObject* objekat, const std::string& slika,
                                platform::Vec2 velicina, int sortiranje, int red);

// A child object holding only a picture of assets/art.
platform::GameObject* DeoSlika(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                               platform::Vec3 pozicija, const std::string& slika, platform::Vec2 velicina,
                               int sortiranje, int red);

// A child object holding only a flat shape.
// Four bars of `boja` around the pictures' area, over everything the HUD camera draws (layer
// `sloj`), for screens wider or narrower than the pictures. They stop the taps too.
void NapraviZavese(platform::Engine& engine, int sloj, platform::Color boja);

platform::GameObject* Deo(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                          platform::Vec3 pozicija, platform::SpriteShape oblik, platform::Vec2 velicina,
                          platform::Color boja, int sortiranje, int red);

// A child object holding a text.
platform::TextMesh* Tekst(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                          platform::Vec3 pozicija, std::string tekst, float velicina, platform::Color boja,
                          int sortiranje, int red,
                          platform::TextAnchor sidro = platform::TextAnchor::MiddleCenter);

// A text with a shadow copy a little below and to the right, drawn just behind it; the shadow's
// object is named `ime` + "Senka". Returns {text, shadow}.
struct TekstISenka {
  platform::TextMesh* tekst = nullptr;
  platform::TextMesh* senka = nullptr;
};
TekstISenka TekstSaSenkom(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                          platform::Vec3 pozicija, std::string tekst, float velicina, platform::Color boja,
                          int sortiranje, int red,
                          platform::TextAnchor sidro = platform::TextAnchor::MiddleCenter);

// A tap button: a shape with a label, a 3D box the camera rays hit, and an animator whose bool
// "dugmePritisnuto" plays the pressed look (shrunk a little) and the released look. Its clips run
// on real time, so the look answers also while the pause screen has stopped game time.
platform::GameObject* Dugme(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                            platform::Vec3 pozicija, platform::Vec2 velicina, platform::Color boja,
                            std::string natpis, int sortiranje);

// The label of a button made by Dugme; null when it has none.
platform::TextMesh* Natpis(platform::GameObject* dugme);

// A clip that plays once and scales its target from `od` to `do_` (both axes) in `trajanje` s.
platform::AnimationClip Skaliranje(std::string ime, const std::string& meta, float od, float doVrednosti,
                                   float trajanje);
// A clip that scales its target from `osnova` up to `osnova * vrh` and back.
platform::AnimationClip Puls(std::string ime, const std::string& meta, float osnova, float vrh,
                             float trajanje);

// ---- The drawn interface (assets/art/ui) ----

// A picture of assets/art/ui on the object ("dugmeZeleno" shows art/ui/dugmeZeleno), untinted.
platform::SpriteRenderer* UiSlika(platform::GameObject* objekat, const std::string& slika,
                                  platform::Vec2 velicina, int sortiranje, int red);

// A child object holding only a picture of assets/art/ui.
platform::GameObject* DeoUi(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                            platform::Vec3 pozicija, const std::string& slika, platform::Vec2 velicina,
                            int sortiranje, int red);

// A tap button like Dugme whose face is a picture of assets/art/ui; its pressed look also
// shades the face a little (a child "<ime>Pritisak"), so that a press shows on the picture as
// well as by the shrink.
platform::GameObject* DugmeUi(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                              platform::Vec3 pozicija, platform::Vec2 velicina, const std::string& slika,
                              std::string natpis, int sortiranje,
                              platform::Color bojaNatpisa = platform::Color::White());

// The round close button (a drawn cross on a red disc), 0.6 units across.
platform::GameObject* DugmeZatvori(platform::Engine& engine, std::string ime, platform::GameObject* roditelj,
                                   platform::Vec3 pozicija, int sortiranje);

// Label colour of the wooden buttons: the outline brown, which reads on the light wood.
inline const platform::Color kNatpisNaDrvetu = platform::Color::Rgb(74, 44, 23);

}  // namespace scenes
