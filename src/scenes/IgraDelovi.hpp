#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.hpp"
#include "scenes/TekstoviIgre.hpp"

namespace platform {
class Camera;
class Engine;
class GameObject;
class TextMesh;
class Transform;
}  // namespace platform

class kontrola;
class kontrolaEkrana;
class kretanjeMajmunaGore;
class kretanjeMajmunaDole;
class xmlParser;

// The pieces of the game scene, built one group per file and wired together by NapraviIgru.
namespace scenes {

// The field's geometry in world units. The main camera shows 10 units of height (5.625 wide on
// a 540x960 screen) around the sphere at the origin. A closed frame of boundaries encloses the
// field, so a banana that misses both monkeys always ends on one of them; the monkeys' lanes
// run on past the side boundaries, and every trigger that turns or stops a monkey lies outside
// the frame, where no banana can reach it.
namespace polje {
// The upper lane runs low enough that a monkey's head stays clear of the counter's plank.
inline constexpr float kLinijaGore = 2.5f;   // height of the upper lane
inline constexpr float kLinijaDole = -3.0f;  // height of the lower lane
inline constexpr float kUnutraX = 2.45f;     // inner edge of the side boundaries
inline constexpr float kDebljinaStrane = 0.25f;
inline constexpr float kUnutraY = 4.1f;  // inner edge of the top and bottom boundaries
inline constexpr float kDebljinaVrha = 0.6f;
// The turning triggers start at the side boundaries' outer edge, clear of them, as close to the
// field as that allows: a monkey turns with its body still on screen.
inline constexpr float kOkretX = kUnutraX + kDebljinaStrane;  // inner edge of the turning triggers
inline constexpr float kSirinaOkreta = 0.3f;
inline constexpr float kVisinaOkreta = 0.6f;
inline constexpr float kRazmeraMajmuna = 0.4f;  // the monkeys' colliders are 3.15 x 0.35 of their own units
inline constexpr float kPoluprecnikNisana = 0.75f;  // where bananas appear, from the sphere's centre
inline constexpr float kVelicinaBanane = 0.3f;      // side of a banana's trigger box
}  // namespace polje

struct TekstoviIgre;

struct Kamere {
  platform::Camera* glavna = nullptr;  // the field; shaken while a bomb is loaded
  platform::Camera* hud = nullptr;     // buttons and screens
};

struct Polje {
  platform::GameObject* koren = nullptr;
  platform::GameObject* sfera = nullptr;
  platform::GameObject* grafikaKuglaObicna = nullptr;
  platform::GameObject* grafikaKuglaBomba = nullptr;
  platform::GameObject* sarenaSfera = nullptr;
  platform::Transform* pozNisana = nullptr;
  std::vector<platform::GameObject*> pozadine;
  std::vector<platform::GameObject*> granice;  // the field's boundaries
  // The mark shown where a banana that missed both monkeys left the field.
  platform::GameObject* promasajZnak = nullptr;
  // Turning triggers that also make the monkeys wait for each other: left and right of the
  // upper lane, then of the lower lane.
  std::array<platform::GameObject*, 4> krajeviStaza{};
};

struct Majmuni {
  platform::GameObject* animacija = nullptr;  // carries the walk of both monkeys
  platform::GameObject* gore = nullptr;
  platform::GameObject* dole = nullptr;
  kretanjeMajmunaGore* stazaGore = nullptr;
  kretanjeMajmunaDole* stazaDole = nullptr;
  platform::GameObject* efekatGore = nullptr;
  platform::GameObject* efekatDole = nullptr;
  platform::GameObject* dimGore = nullptr;
  platform::GameObject* dimDole = nullptr;
};

struct Banane {
  platform::GameObject* obicna = nullptr;
  platform::GameObject* smanjivanje = nullptr;
  platform::GameObject* bomba = nullptr;
};

struct Hud {
  platform::TextMesh* brojMetkova = nullptr;
  std::vector<platform::GameObject*> natpisiBanana;  // the counter's label and its shadow
  std::vector<platform::GameObject*> natpisiHitaca;  // ... in the endless world
  platform::GameObject* tajmer = nullptr;
  platform::TextMesh* tajmerTekst = nullptr;
  platform::GameObject* indikatori = nullptr;
  std::array<platform::GameObject*, 2> indik{};
  platform::GameObject* pauzaDugme = nullptr;
};

struct KrajEkran {
  platform::GameObject* ekran = nullptr;
  std::vector<platform::GameObject*> objektiPobedio;
  std::vector<platform::GameObject*> objektiIzgubio;
  // The lost variant's reasons, in the order of kontrola::RazlogKraja after Nepoznat.
  std::array<platform::GameObject*, 4> razlozi{};
};

Kamere NapraviKamere(platform::Engine& engine);
Polje NapraviPolje(platform::Engine& engine, platform::GameObject* roditelj);
Majmuni NapraviMajmune(platform::Engine& engine, platform::GameObject* roditelj);
Banane NapraviBanane(platform::Engine& engine);
Hud NapraviHud(platform::Engine& engine, platform::GameObject* roditelj, TekstoviIgre& tekstovi);
platform::GameObject* NapraviPauzaEkran(platform::Engine& engine, platform::GameObject* roditelj,
                                        const Kamere& kamere, TekstoviIgre& tekstovi);
KrajEkran NapraviKrajIgreEkran(platform::Engine& engine, platform::GameObject* roditelj, const Kamere& kamere,
                               TekstoviIgre& tekstovi);
std::vector<platform::GameObject*> NapraviTutorijale(platform::Engine& engine, const Kamere& kamere,
                                                     kontrola* glavnaKontrola, TekstoviIgre& tekstovi);
// The game scene's text loader "JezikSkripta" over the filled slots; made after every screen.
xmlParser* NapraviJezikSkriptu(platform::Engine& engine, const TekstoviIgre& tekstovi);
// The world map (screen 2) under the switcher's object `ekrani`, switched off; fills the map's
// slots of `tekstovi`.
platform::GameObject* NapraviMapu(platform::Engine& engine, platform::GameObject* ekrani,
                                  const Kamere& kamere, TekstoviIgre& tekstovi);
// The two steps of the rating prompt, switched on over the world map and off by themselves.
struct OcenaEkrani {
  platform::GameObject* rate1 = nullptr;
  platform::GameObject* rate2 = nullptr;
};

// The screens under "Ekrani" that belong to the settings: each builder puts its localized texts
// into their slots of `tekstovi`, wires the switcher found on `ekrani`, and leaves the screen off.
platform::GameObject* NapraviPodesavanja(platform::Engine& engine, platform::GameObject* ekrani,
                                         const Kamere& kamere, TekstoviIgre& tekstovi);  // screen 4
platform::GameObject* NapraviBiracJezika(platform::Engine& engine, platform::GameObject* ekrani,
                                         const Kamere& kamere, TekstoviIgre& tekstovi);  // screen 5
platform::GameObject* NapraviTutorijalEkran(platform::Engine& engine, platform::GameObject* ekrani,
                                            const Kamere& kamere, TekstoviIgre& tekstovi);  // screen 6
platform::GameObject* NapraviKrediteEkran(platform::Engine& engine, platform::GameObject* ekrani,
                                          const Kamere& kamere, TekstoviIgre& tekstovi);  // screen 8
OcenaEkrani NapraviOcenu(platform::Engine& engine, platform::GameObject* ekrani, const Kamere& kamere,
                         TekstoviIgre& tekstovi);

// The sound bank "Zvuci", unless one survives from an earlier load of a scene.
void NapraviZvuke(platform::Engine& engine);

}  // namespace scenes
