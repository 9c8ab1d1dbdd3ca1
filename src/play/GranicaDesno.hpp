#pragma once

#include "play/CekanjeNaKrajuTrake.hpp"

// The lane-end trigger at the right end (see KrajTrake).
class GranicaDesno : public platform::BehaviourOf<GranicaDesno, KrajTrake> {};
