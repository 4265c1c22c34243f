// The valve's and the valve pipe's draw: the object at the gimmick's
// position, angles and scale in render pass 4 under light set 3.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CGimBase;
class HyObject;

// Identity translated by the position, turned Z-Y-X by the angles, scaled.
void GimPosedMatrix(QvMatrix* out, const QvVector4& pos, int32_t rotX, int32_t rotY, int32_t rotZ,
                    const QvVector4& scale);

// Nothing unless the gimmick is visible, the manager draws, no break is
// requested and the object exists.
void GimValveDraw(const CGimBase* gimmick, HyObject* object, const QvVector4& pos, int32_t rotX, int32_t rotY,
                  int32_t rotZ, const QvVector4& scale);
