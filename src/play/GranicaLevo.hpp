#pragma once

#include "play/CekanjeNaKrajuTrake.hpp"

// The lane-end trigger at the left end (see KrajTrake).
class GranicaLevo : public platform::BehaviourOf<GranicaLevo, KrajTrake> {};
