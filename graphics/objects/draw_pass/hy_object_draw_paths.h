// The drawing paths of the object draw pass, one record at a time: each
// poses the model into a node-matrix record, sets its node flags, morphs,
// skins and draws. The render-state pass bits, texture slots and draw word
// are already set for the record.
#pragma once

#include "graphics/objects/draw_pass/hy_object_draw_pass.h"

class HyDrawContext;
class HyModelHolder;
struct HyNodeMatrices;
class HyDrawPacket;
struct HyDrawRecord;

// Draws the record by its path (code 119 for the unbuilt ones).
void HyObjectDrawRecord(const HyDrawRecord* record, HyObjectDrawPath path, HyDrawPacket* packet,
                        HyDrawContext* context);

// Words D and E: every instance posed under the packet's model-view matrix
// (times its word-A matrix), culled, sorted by the view-space depth of its
// root node and drawn with its root matrix.
void HyObjectDrawPerInstance(const HyDrawRecord* record, HyDrawPacket* packet,
                             HyDrawContext* context);

// The cull flag and the executing context's cull switch are both set.
bool HyObjectCullOn(const HyDrawContext* context);
// Per-node visibility words from the instance's node flags; the
// own-node-matrix paths also take the holder's node range and single node.
void HyObjectSetNodeFlags(const HyModelHolder* holder, HyNodeMatrices* work, bool ownMatrices);
