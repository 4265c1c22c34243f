// The sample placement files.
#include "tools/formats/sample_placement_files.h"

#include <algorithm>
#include <cstring>

#include "tools/formats/gimmick_records.h"
#include "tools/formats/placement_file_writer.h"

namespace {

// A static model on node 0, then the gimmicks in a row along x at z = 200,
// active, in area 1: each with its placement record, hiding places also
// with a hide record (sequence 1, 2, ... in file order, hide type 13; the
// car's hide type is its own), hide positions with their distance (turned a
// quarter about y, the hide point 20 units toward -z) and the car with its
// parameter record (life SAMPLE_CAR_LIFE, a body) and blast damage
// SAMPLE_CAR_BLAST_DAMAGE.
void AppendHongKongSigns(MxeWriterInput& input, int32_t areaOneSequence);

std::vector<uint8_t> SamplePlacement(const std::vector<std::string>& gimmicks, bool desert = false,
                                     bool hongKong = false) {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    int32_t sequence = 0;
    for (size_t i = 0; i < gimmicks.size(); ++i) {
        GimEntityDesc e;
        e.className = gimmicks[i];
        const float x = -150.0f + 100.0f * float(i), z = 200.0f;
        e.placement.pos[0] = e.placement.anchor[0] = x;
        e.placement.pos[2] = e.placement.anchor[2] = z;
        e.placement.area = 1;
        // The cover gimmicks carry a hide record (hiding places) and their
        // parameter records: the pump's and the machines' hit points, the
        // wall's hit points and variant (the desert's six panes, Hong Kong's 37).
        const bool pump = gimmicks[i] == "CGimPump", wall = gimmicks[i] == "CGimWallWindow";
        const bool car = gimmicks[i] == "CGimCar";
        if (pump) e.parameter = GimWriteParameterWords({20});
        if (wall) e.parameter = GimWriteParameterWords({1, desert ? 2 : 0});
        if (gimmicks[i] == "CGimOutdoorMachine") e.parameter = GimWriteParameterWords({10});
        if (car) {
            e.placement.blastDamage = SAMPLE_CAR_BLAST_DAMAGE;
            e.parameter = GimWriteParameterWords({SAMPLE_CAR_LIFE, 0});
        }
        e.hasHide = gimmicks[i] == "CGimHidePosition" || pump || wall || car;
        if (e.hasHide) {
            e.hide.area = 1;
            e.hide.sequence = ++sequence;
            e.hide.hideType = 13;
            const float base[4] = {x, 0.0f, z, 1.0f}, hide[4] = {x, 0.0f, z - 20.0f, 1.0f};
            std::copy(base, base + 4, e.hide.basePoint);
            std::copy(hide, hide + 4, e.hide.hidePoint);
        }
        if (gimmicks[i] == "CGimHidePosition") {
            e.placement.rotation[1] = 90.0f;
            e.parameter = GimWriteHidePositionParam(20);
        }
        GimAppendEntity(input, e);
    }
    if (hongKong) AppendHongKongSigns(input, sequence);
    return MxeWrite(input);
}

// Each signboard is the next hiding place of its area (sequence 1 on in
// area 2, after the first gimmicks' in area 1).
void AppendHongKongSigns(MxeWriterInput& input, int32_t areaOneSequence) {
    int32_t sequence[2] = {areaOneSequence, 0};
    for (int32_t area = 1; area <= 2; ++area) {
        for (int32_t variant = 0; variant <= 4; ++variant) {
            GimEntityDesc e;
            e.className = "CGimSignboard";
            e.placement.pos[0] = SAMPLE_HK_SIGN_X + SAMPLE_HK_SIGN_STEP * float(variant);
            e.placement.pos[1] = SAMPLE_HK_SIGN_Y;
            e.placement.pos[2] = SAMPLE_HK_SIGN_Z[area - 1];
            e.placement.area = area;
            e.placement.blastDamage = SAMPLE_HK_SIGN_BLAST_DAMAGE;
            e.hasHide = true;
            e.hide.area = area;
            e.hide.sequence = ++sequence[area - 1];
            e.hide.hideType = 13;
            e.parameter = GimWriteSignboardParam(variant, SAMPLE_HK_SIGN_HP);
            GimAppendEntity(input, e);
        }
    }
    GimEntityDesc wall;
    wall.className = "CGimHKBgWall";
    wall.placement.pos[0] = -150.0f;
    wall.placement.pos[2] = 300.0f;
    wall.placement.area = 2;
    wall.parameter = GimWriteHKBgWallParam(0, 0);
    GimAppendEntity(input, wall);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles() {
    static const char* const kStageFiles[] = {
        "stage_souko_01.mxe", "stage_hongkong_01.mxe", "stage_desert_01.mxe", "stage_subway_01.mxe",
        "stage_japan_01.mxe", "stage_boss_01.mxe",     "stage_factory_01.mxe", "stage_ship_01.mxe",
        "stage_ship_02.mxe",
    };
    static const char* const kMissionFiles[] = {
        "boss_hashira1.mxe", "boss_hashira2.mxe", "boss_hashira3.mxe", "crane.mxe", "enemys.mxe",
        "mid_0_01.mxe", "mid_0_02.mxe", "mid_1_01_zp01.mxe", "mid_1_01_zp02.mxe", "mid_1_01_zp03.mxe",
        "mid_1_01_zp04.mxe", "mid_1_01_zp06.mxe", "mid_1_02_zp01.mxe", "mid_1_02_zp02_ex.mxe",
        "mid_1_02_zp03.mxe", "mid_1_02_zp04_ex.mxe", "mid_2_01_zp01.mxe", "mid_2_01_zp02.mxe",
        "mid_2_02_zp01_ex.mxe", "mid_2_02_zp02.mxe", "mid_2_03_zp02.mxe", "mid_3_01_zp04.mxe",
        "mid_3_02_zp01.mxe", "mid_3_02_zp04.mxe", "mid_3_03_zp01_ex.mxe", "mid_5_01_zp01.mxe",
        "mid_5_01_zp02.mxe", "mid_5_01_zp03.mxe", "mid_5_02_zp01.mxe", "mid_5_02_zp03_ex.mxe",
        "mid_5_02_zp06_ex.mxe", "mid_6_01_zp01.mxe", "mid_6_01_zp02.mxe", "mid_6_02_zp02.mxe",
        "mid_6_02_zp04.mxe", "mid_6_03_zp04_ex.mxe", "mid_7_01.mxe", "mid_7_02.mxe", "mid_7_03_ex.mxe",
        "mid_8_01_zp01.mxe", "mid_8_01_zp02.mxe", "mid_8_02_zp02_ex.mxe", "mid_9_01.mxe", "mid_9_02.mxe",
        "mid_9_03.mxe", "mid_9_04.mxe", "mid_practice.mxe", "tutorial1.mxe", "tutorial2.mxe",
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // The desert's versus stage and the car scenes (32, 56, 123) add a car.
    auto withCar = [](const char* name, std::vector<std::string> gimmicks) {
        for (const char* carFile : SAMPLE_CAR_FILES)
            if (std::string(name) == carFile) gimmicks.push_back("CGimCar");
        return gimmicks;
    };
    for (const char* name : kStageFiles) {
        const std::string stage = name;
        if (stage == "stage_desert_01.mxe")
            files.emplace_back(name, SamplePlacement(withCar(name, {"CGimPump", "CGimPump", "CGimWallWindow"}), true));
        else if (stage == "stage_hongkong_01.mxe")
            files.emplace_back(
                name, SamplePlacement(withCar(name, {"CGimWallWindow", "CGimOutdoorMachine", "CGimDrum"}), false, true));
        else
            files.emplace_back(name, SamplePlacement(withCar(name, {"CGimDrum", "CGimWoodenBox", "CGimCardBoard"})));
    }
    for (const char* name : kMissionFiles)
        files.emplace_back(name, SamplePlacement(withCar(name, {"CGimHidePosition", "CGimHidePosition", "CGimDrum"})));
    return files;
}
