// The per-emitter hook list: hooks kept in the order added, of which only the
// first is called, with the emitter slot index, before each emitter of any
// instance is advanced or drawn. Nodes come from the runtime heap: the
// renderers' unregistration removes them all before the runtime shuts down.
#pragma once

#include <cstdint>

using LckFrameCallback = void (*)(int32_t emitterSlot);

// Appends a node for function (null: nothing).
void LckAddFrameCallback(LckFrameCallback function);
// Unlinks and frees the node of function; nothing when no node holds it.
// Null frees every node.
void LckRemoveFrameCallback(LckFrameCallback function);
// Calls the first node's function; nothing when the list is empty.
void LckRunFrameCallback(int32_t emitterSlot);
