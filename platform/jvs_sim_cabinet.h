// The simulated cabinet that the game plugs in behind the base-board
// stand-in: one JVS input/output node (the gun I/O board) on a simulated JVS
// bus, fed by the game window's live input source. Installed before the
// board path starts, removed after it stopped. Main thread only.
#pragma once

#include <vector>

#include "platform/jvs_input_source.h"

class JvsLiveSource;
class JvsSimBoard;

// Creates the bus, the node and the live source once and plugs the bus in
// (LbbSetJvsBus); answers the live source.
JvsLiveSource* JvsSimCabinetInstall();
// Feeds the installed cabinet from the frames instead of the live source;
// past their end from the refill when one is given.
void JvsSimCabinetPlay(std::vector<JvsInputState> frames, JvsScriptedSource::Refill refill = {});
// Unplugs the bus and deletes the cabinet.
void JvsSimCabinetRemove();
// The live source / the node, null while no cabinet is installed.
JvsLiveSource* JvsSimCabinetSource();
JvsSimBoard* JvsSimCabinetBoard();
