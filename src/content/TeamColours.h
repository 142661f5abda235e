#pragma once
// One colour per team everywhere it shows (bodies, arms, scoreboard rows and
// headers, name plates, the kill feed): the game data's team colours, or the
// shipped ones while no game data is loaded.

#include "foundation/types/KitEnums.h"
#include "platform/math/Color.h"

namespace content {

engine::Color TeamColour(Vantor::Team team, float alpha = 1);

}  // namespace content
