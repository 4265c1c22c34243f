/*
 * Builds the contents of the two stage placement files in memory and returns them as bytes. Each
 * builder starts from one static model, appends its gimmicks in a fixed order and passes the whole
 * input to MxeWrite. Placed fills in the name, position and area, and HideAt adds what a hide
 * position needs on top.
 */
#include "tools/formats/sample_japan_placement.h"

#include "tools/formats/gimmick_records.h"
#include "tools/formats/placement_file_writer.h"

namespace {

MxeWriterInput WithStaticModel() {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    return input;
}

GimEntityDesc Placed(const char* name, float x, float z, int32_t area = 1) {
    GimEntityDesc e;
    e.className = name;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    return e;
}

// A hide position whose hide point lies at (x, 0, z): the position itself,
// turned a quarter about y, at distance 0.
GimEntityDesc HideAt(float x, float z, int32_t sequence, int32_t hideType, int32_t area = 1) {
    GimEntityDesc e = Placed("CGimHidePosition", x, z, area);
    // Areas 1 and 2 get opposite quarter turns, so the two rows end up half a turn apart.
    e.placement.rotation[1] = area == 1 ? 90.0f : -90.0f;
    e.parameter = GimWriteHidePositionParam(0);
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.hideType = hideType;
    const float point[4] = {x, 0.0f, z, 1.0f};
    for (int i = 0; i < 4; ++i) e.hide.basePoint[i] = e.hide.hidePoint[i] = point[i];
    return e;
}

}  // namespace

std::vector<uint8_t> SampleJapanPlacement() {
    MxeWriterInput input = WithStaticModel();
    // The loops append 6 + 6 + 6 + 3 gimmicks, the sum in SAMPLE_JAPAN_GIMMICKS, so a changed loop
    // needs that constant changed too.
    for (int32_t setup = 0; setup < 6; ++setup) {
        GimEntityDesc table = Placed("CGimTable", SampleJapanTableX(setup), SAMPLE_JAPAN_TABLE_Z);
        table.parameter = GimWriteTableParam(10, setup);
        GimAppendEntity(input, table);
    }
    for (int32_t setup = 0; setup < 6; ++setup) {
        const int32_t type = setup == SAMPLE_JAPAN_STANDING_SETUP ? 18 : 13;
        // Sequences count from 1 while set-ups count from 0: set-up 5 gives x = 250, z = 200 - 24
        // = 176, sequence 6 and type 18.
        GimAppendEntity(input, HideAt(SampleJapanTableX(setup), SAMPLE_JAPAN_TABLE_Z - SAMPLE_JAPAN_HIDE_GAP,
                                      setup + 1, type));
    }
    // Player 1's side: the same row of hiding places across the room.
    for (int32_t setup = 0; setup < 6; ++setup)
        GimAppendEntity(input, HideAt(SampleJapanTableX(setup), SAMPLE_JAPAN_AREA2_HIDE_Z, setup + 1, 1, 2));
    for (int32_t variant = 6; variant <= 8; ++variant) {
        GimEntityDesc bottle = Placed("CGimBottle", -50.0f + 50.0f * float(variant - 6), SAMPLE_JAPAN_TABLE_Z + 60.0f);
        bottle.parameter = GimWriteTablewareParam(1, variant);
        GimAppendEntity(input, bottle);
    }
    return MxeWrite(input);
}

std::vector<uint8_t> SampleBossPlacement() {
    MxeWriterInput input = WithStaticModel();
    GimEntityDesc statue = Placed("CGimStatue", 0.0f, SAMPLE_BOSS_STATUE_Z);
    statue.parameter = GimWriteStatueParam(SAMPLE_BOSS_STATUE_HP);
    GimAppendEntity(input, statue);
    // The statue's box is 15 deep on each side of its middle, so z = 180 leaves the hide points 5
    // clear of it.
    GimAppendEntity(input, HideAt(-SAMPLE_BOSS_HIDE_X, SAMPLE_BOSS_STATUE_Z - 20.0f, 1, 13));
    GimAppendEntity(input, HideAt(SAMPLE_BOSS_HIDE_X, SAMPLE_BOSS_STATUE_Z - 20.0f, 2, 13));
    return MxeWrite(input);
}
