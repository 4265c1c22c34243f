/*
 * Decides which placement files have live warehouse props, and fills in the records that drums and
 * cardboard stacks need there. The prop scene's extra gimmicks are built here too; their far drum
 * goes through the same record function as other drums, so one counter numbers the drum and the
 * hide position behind it.
 */
#include "tools/formats/sample_warehouse_placement.h"

#include <algorithm>

namespace {

GimEntityDesc Placed(const char* name, const float pos[3], const std::vector<uint8_t>& parameter) {
    GimEntityDesc e;
    e.className = name;
    std::copy(pos, pos + 3, e.placement.pos);
    std::copy(pos, pos + 3, e.placement.anchor);
    e.placement.area = 1;
    e.parameter = parameter;
    return e;
}

}  // namespace

bool SampleWarehousePropsLive(const std::string& file) {
    static const char* const kFiles[] = {
        // Stages 0 and 8 (the warehouse, bank 475); the versus stage's row
        // stays inert: its own cover holds the area's hiding places.
        "mid_practice.mxe", "mid_0_01.mxe", "mid_0_02.mxe", "mid_7_01.mxe", "mid_7_02.mxe",
        "mid_7_03_ex.mxe",
        // Stage 3 (the subway, bank 477).
        "stage_subway_01.mxe", "mid_6_01_zp01.mxe", "mid_6_01_zp02.mxe", "mid_6_02_zp02.mxe", "mid_6_02_zp04.mxe",
        "mid_6_03_zp04_ex.mxe"};
    return std::find(std::begin(kFiles), std::end(kFiles), file) != std::end(kFiles);
}

// `variant` matters only to cardboard stacks. `sequence` is read and advanced only for a drum,
// where it must not be null; it is incremented first, so a counter starting at 0 gives the first
// drum sequence 1.
void SampleWarehousePropRecords(GimEntityDesc& e, int32_t variant, int32_t* sequence) {
    if (e.className == "CGimCardBoard") e.parameter = GimWriteParameterWords({variant});
    if (e.className != "CGimDrum") return;
    e.parameter = GimWriteParameterWords({SAMPLE_DRUM_LIFE});
    e.hasHide = true;
    e.hide.area = e.placement.area;
    e.hide.sequence = ++*sequence;
    e.hide.hideType = 13;
    const float x = e.placement.pos[0], z = e.placement.pos[2];
    // The hide point lies 20 toward -z: a drum at (50, 0, 200) gets (50, 0, 180). Both points are
    // on the floor whatever the drum's height.
    const float base[4] = {x, 0.0f, z, 1.0f}, hide[4] = {x, 0.0f, z - 20.0f, 1.0f};
    std::copy(base, base + 4, e.hide.basePoint);
    std::copy(hide, hide + 4, e.hide.hidePoint);
}

std::vector<GimEntityDesc> SampleWarehouseSceneProps(const std::string& file) {
    if (file != SAMPLE_PROP_SCENE_FILE) return {};
    std::vector<GimEntityDesc> out = {
        Placed("CGimVulve", SAMPLE_PROP_VALVE_POS, GimWriteParameterWords({SAMPLE_PROP_VALVE_LIFE})),
        Placed("CGimVulvePipe", SAMPLE_PROP_PIPE_POS, GimWriteParameterWords({SAMPLE_PROP_PIPE_LIFE})),
        Placed("CGimCardBoard", SAMPLE_PROP_BOX_POS, GimWriteParameterWords({0})),
    };
    // The far drum, then a hide position 15 behind it whose hide point, 10
    // from the drum, links it to the drum.
    int32_t sequence = 0;
    const float* d = SAMPLE_PROP_DRUM_POS;
    GimEntityDesc drum = Placed("CGimDrum", d, {});
    // Placed has set area 1. The change must come before the records are written, because the hide
    // record copies its area from the placement.
    drum.placement.area = SAMPLE_PROP_DRUM_AREA;
    SampleWarehousePropRecords(drum, 0, &sequence);
    out.push_back(drum);
    const float at[3] = {d[0], d[1], d[2] + 15.0f};
    GimEntityDesc hide = Placed("CGimHidePosition", at, GimWriteParameterWords({20}));
    hide.placement.area = SAMPLE_PROP_DRUM_AREA;
    hide.placement.rotation[1] = 90.0f;
    hide.hasHide = true;
    hide.hide.area = SAMPLE_PROP_DRUM_AREA;
    hide.hide.sequence = ++sequence;
    hide.hide.hideType = 13;
    // With the drum at z 300, the base point is at 315 and the hide point at 310.
    const float base[4] = {at[0], 0.0f, at[2], 1.0f}, point[4] = {d[0], 0.0f, d[2] + 10.0f, 1.0f};
    std::copy(base, base + 4, hide.hide.basePoint);
    std::copy(point, point + 4, hide.hide.hidePoint);
    out.push_back(hide);
    return out;
}
