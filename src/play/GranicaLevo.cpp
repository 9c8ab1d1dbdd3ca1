/*
 * Feeds arrivals at the left end into the same rule and flag as the right.
 */
#include "play/GranicaLevo.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/CekanjeNaKrajuTrake.hpp"

void GranicaLevo::OnTriggerEnter2D(platform::Collider2D& other) {
  traka::UsaoUKrajTrake(other.GetGameObject().Name(), majmunGore, majmunDole);
}
