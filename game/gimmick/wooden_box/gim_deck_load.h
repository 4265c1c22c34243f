// Loads on the ship's rolling deck (the crate, the iron box): how far the
// deck's roll (the first angle of background matrix 1) pushes a load of a
// given weight along z in one frame, the load's world matrix on the deck,
// the hiding place it carries and its draw.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CGimBase;
class HyObject;

// The roll of the deck frame (its angle about x); 0 without a frame.
QvAngle GimDeckRoll(const QvMatrix* frame);
// The offset z after one frame of `step`: moved by the deck's slope excess
// for the weight (none while it is below 0; towards +z
// for a roll of 0 or more), taken when strictly inside the limit, set to
// the limit when beyond it and left as it was at exactly the limit.
float GimDeckSlide(float z, QvAngle roll, int32_t weight, float step, float limit);
// deck x translation to the position x translation by the offset x the
// rotation Z-Y-X by the angles.
void GimDeckWorldMatrix(QvMatrix* out, const QvMatrix* deck, const QvVector4& pos, const QvVector4& offset,
                        QvAngle x, QvAngle y, QvAngle z);
// The placement record's anchor point set to the point (its w kept);
// nothing without a record.
void GimDeckSetAnchor(uint8_t* placement, const QvVector& point);
// The hiding place linked to the load takes the load's offset.
void GimDeckCarryHide(CGimBase* hide, const QvVector4& offset);
// The model at the world matrix in render pass 4, lit by the side of the
// ship its translation lies on, and on the ship stage once more in pass 3.
void GimDeckDraw(CGimBase* gimmick, HyObject* model, const QvMatrix& world);
