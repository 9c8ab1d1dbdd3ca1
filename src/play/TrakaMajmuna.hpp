#pragma once

#include <vector>

namespace platform {
class GameObject;
class SpriteRenderer;
}  // namespace platform

// What the two monkey lanes (kretanjeMajmunaGore, kretanjeMajmunaDole) share word for word.
namespace traka {

enum class Traka { Gore, Dole };

inline constexpr float kBrzinaBezanja = 6.0f;  // run-off after the end, units per second
inline constexpr float kSirinaPuna = 3.15f;    // collider at full size
inline constexpr float kSirinaSmanjena = 1.6f; // collider when shrunken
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
