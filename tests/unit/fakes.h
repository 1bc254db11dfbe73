// The model's tests take their desktop stand-ins and their rig from tests/common.
#pragma once

#include "common/game_rig.h"
