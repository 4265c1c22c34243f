/*
 * Builds the fixed list of hiding places for both sides of the warehouse versus stage. A helper
 * fills the placement and hide records from one point, and the list builder then overrides what
 * differs by kind, such as rotation, parameter and the wall's hide depth. Sequences restart at 1
 * in each area and order that side's chain.
 */
#include "tools/formats/sample_warehouse_cover.h"

namespace {

GimEntityDesc Cover(const char* name, float x, float z, int32_t area, int32_t sequence) {
    GimEntityDesc e;
    e.className = name;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.hideType = 13;
    const float point[4] = {x, 0.0f, z, 1.0f};
    // Both points start on the floor at the given x and z; a caller that wants them elsewhere must
    // overwrite them after this call.
    for (int i = 0; i < 4; ++i) e.hide.basePoint[i] = e.hide.hidePoint[i] = point[i];
    return e;
}

}  // namespace

std::vector<GimEntityDesc> SampleWarehouseCover() {
    std::vector<GimEntityDesc> out;
    for (int32_t i = 0; i < SAMPLE_SOUKO_HIDES; ++i) {
        // Turned a quarter about y, at distance 0: the hide point on the position.
        GimEntityDesc hide = Cover("CGimHidePosition", SAMPLE_SOUKO_HIDE_X[i], SAMPLE_SOUKO_HIDE_Z, 1, i + 1);
        hide.placement.rotation[1] = 90.0f;
        hide.parameter = GimWriteHidePositionParam(0);
        out.push_back(hide);
    }
    GimEntityDesc wall = Cover("CGimRockWall", SAMPLE_SOUKO_WALL_X, SAMPLE_SOUKO_WALL_Z, 2, 1);
    wall.placement.blastDamage = SAMPLE_SOUKO_WALL_BLAST_DAMAGE;
    // The wall itself stays at z -100 while both its points move to -100 - 10 = -110, in line with
    // the area's other base points.
    wall.hide.basePoint[2] = wall.hide.hidePoint[2] = SAMPLE_SOUKO_BACK_Z;
    wall.parameter = GimWriteRockWallParam(SAMPLE_SOUKO_WALL_LIFE, 0);
    out.push_back(wall);
    // The dummy's base point is its position; its hide point lies 10 toward
    // +z (area 2), behind the block of its shape.
    GimEntityDesc dummy = Cover("CGimDummy", SAMPLE_SOUKO_DUMMY_X, SAMPLE_SOUKO_BACK_Z, 2, 2);
    GimDummyDesc d;
    d.variant = SAMPLE_SOUKO_DUMMY_SHAPE;
    d.life = 3;
    d.lifeFromHits = 1;
    dummy.parameter = GimWriteDummyParam(d);
    out.push_back(dummy);
    GimEntityDesc rival = Cover("CGimHidePosition", SAMPLE_SOUKO_RIVAL_HIDE_X, SAMPLE_SOUKO_BACK_Z, 2, 3);
    rival.placement.rotation[1] = -90.0f;
    rival.parameter = GimWriteHidePositionParam(0);
    out.push_back(rival);
    return out;
}
