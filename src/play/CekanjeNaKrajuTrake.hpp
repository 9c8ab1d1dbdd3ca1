#pragma once

#include <string_view>

class kretanjeMajmunaGore;
class kretanjeMajmunaDole;

namespace traka {

// What both lane-end triggers (GranicaLevo, GranicaDesno) do when a collider named `ime` enters:
// the first arrival since the upper monkey last crossed the centre takes the waiting slot and,
// if it is a monkey, stops its lane; then the other lane is released (the upper one for any
// name but exactly "MajmunGore").
void UsaoUKrajTrake(std::string_view ime, kretanjeMajmunaGore* gore, kretanjeMajmunaDole* dole);

}  // namespace traka
