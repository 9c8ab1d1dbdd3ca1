/*
 * Hands whatever enters the right end to the shared lane-end rule, with both lanes' monkeys.
 */
#include "play/GranicaDesno.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/CekanjeNaKrajuTrake.hpp"

void GranicaDesno::OnTriggerEnter2D(platform::Collider2D& other) {
  traka::UsaoUKrajTrake(other.GetGameObject().Name(), majmunGore, majmunDole);
}
