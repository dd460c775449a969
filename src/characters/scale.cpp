/*
 * Gives the collision handler an empty body, so collisions change nothing here.
 */
#include "characters/scale.h"

void Scale::OnCollisionEnter(const platform::Collision& /*collision*/) {}
