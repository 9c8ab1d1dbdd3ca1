#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace platform

// What the two monkey lanes (kretanjeMajmunaGore, kretanjeMajmunaDole) share.
namespace traka {

enum class Traka { Gore, Dole };

inline constexpr float kBrzinaBezanja = 6.0f;   // run-off after the end, units per second
inline constexpr float kSirinaPuna = 3.15f;     // collider at full size
inline constexpr float kSirinaSmanjena = 1.6f;  // collider when shrunken
inline constexpr float kVisinaKolajdera = 0.35f;
inline constexpr float kFaktorPosleOkreta = 1.46f;

// The speed factor a lane takes when its monkey shrinks in world `svet` at horizontal position
// `x`, walking in direction `smer`.
float FaktorSmanjenja(Traka traka, int svet, float x, int smer);

// Switches element i of the skins and of the parallel arms and accessories on, all others off.
void PodesiSkin(const std::vector<platform::GameObject*>& skinovi,
                const std::vector<platform::GameObject*>& rukaLeva,
                const std::vector<platform::GameObject*>& rukaDesna,
                const std::vector<platform::GameObject*>& dodaci, int i);

// Sets the opacity of the bomb mark, keeping its colour.
void PostaviProvidnost(platform::SpriteRenderer* bomba, float alpha);

// True while every flag of the attempt lets the monkeys walk (`stani`: this lane waits).
bool SmeDaHoda(bool stani);
// True from the start of the run-off after the end of the attempt.
bool Bezi();

}  // namespace traka

// A monkey's lane, the logic both lanes share (kretanjeMajmunaGore on "MajmunGore",
// kretanjeMajmunaDole on "MajmunDole" derive from it and keep their own names). Each fixed step
// it pins the monkey to the lane's height, walks `majmun` at the lane's base speed times its own
// correction while play allows, lets it run off after the end of the attempt and fades in the
// bomb mark. It turns at "KolGranicaLevo" / "KolGranicaDesno", shrinks and grows with the hits
// and shows the skin the hits chose.
class TrakaMajmuna : public platform::Behaviour {
 public:
  platform::GameObject* majmun = nullptr;
  bool levo = false;
  bool desno = true;
  bool DrugaVarijanta = false;  // ignores shrinking and growing, never waits at a lane end
  bool bombaPogodak = false;
  int smer = 1;
  float alpha = 0;
  float korigovanjeBrzine = 1;
  platform::BoxCollider2D* kolMajmun = nullptr;
  std::vector<platform::GameObject*> skinovi;
  std::vector<platform::GameObject*> RukaLeva;
  std::vector<platform::GameObject*> RukaDesna;
  std::vector<platform::GameObject*> Dodaci;
  platform::SpriteRenderer* bomba = nullptr;
  float pozY = 0;
  bool stani = false;
  bool smanjen = false;

  void Awake() override;  // creation: remembers the lane height
  void Start() override;  // first activation: bomb mark hidden, starting direction
  void FixedUpdate() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  void PodesiSkin(int i);
  void PodesiSkinBombu();
  void Stopiraj();
  void NastaviKretnju();

 protected:
  explicit TrakaMajmuna(traka::Traka koja) : koja_(koja) {}
  TrakaMajmuna(const TrakaMajmuna& other) = default;

  // "smanji" shrinks the monkey; anything else grows it back (the lanes' PodesiBrzinu...).
  void PodesiBrzinu(std::string_view arg);

 private:
  // The lane's base speed, a static of the lane's own class.
  virtual float BrzinaTrake() const = 0;
  // After each fixed step's walk, with the lane's horizontal position.
  virtual void PosleKoraka(float /*x*/) {}
  // After a turn at the left lane end.
  virtual void OkrenutLevo() {}

  traka::Traka koja_;
};
