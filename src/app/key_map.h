// The keys the game knows, from Qt's: the table of the keyboard's keys the
// window hands on, and which of them repeat while held.
#pragma once

#include "core/choices.h"

namespace vorlen {

// The game's key for Qt's key code; kOther for the keys it ignores.
GameKey KeyOf(int qtKey);
// Held keys repeat only for the arrows: a held F3 must not flicker the pause.
bool RepeatsWhileHeld(GameKey key);

}  // namespace vorlen
