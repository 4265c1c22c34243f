// The game-made effect-module types, given to the effect-module catalogue.
#pragma once

// Gives the catalogue the game's module types (5200, 5300, 5400, 5500, 400
// and 42), so that every module registry made afterwards holds them.
void GameEffectModules_Register();
