// Node and whole-model tests against the current view (results as in
// graphics/lib/view/qv_view.h).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvNodeRecord;
struct QvObject;
struct QvMotion;

// The node's bounding box (centre and half extents of the record) carried by
// m into eye space.
uint32_t qvNodeTestBox(const QvNodeRecord* node, const QvMatrix* m);

// The model's bounding sphere placed by base (identity when null) and node 0:
// by node 0's local transform from the motion when the motion is active at
// frame, else by node 0's rest translation and rotation and its inverse bind
// matrix (each step skipped by its node flag). Answers 0 partly visible
// (also for a radius of 0), 1 outside, 2 inside, -1 when the motion lacks
// bit 0. A model without nodes is placed by base alone.
int32_t qvModelTestVisible(const QvObject* model, const QvMotion* motion, float frame,
                           const QvMatrix* base);
