// The sample placement files.
#include "tools/formats/sample_placement_files.h"

#include "tools/formats/placement_file_writer.h"

namespace {

// A static model on node 0, then the gimmicks, each on a node of its own
// (node data: an x, y, z position as floats).
std::vector<uint8_t> SamplePlacement(const std::vector<std::string>& gimmicks) {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    for (size_t i = 0; i < gimmicks.size(); ++i) {
        const float position[3] = {-150.0f + 100.0f * float(i), 0.0f, 200.0f};
        const auto* bytes = reinterpret_cast<const uint8_t*>(position);
        input.nodes.emplace_back(bytes, bytes + sizeof position);
        input.entities.push_back({gimmicks[i], {uint32_t(i + 1)}});
    }
    return MxeWrite(input);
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
    for (const char* name : kStageFiles)
        files.emplace_back(name, SamplePlacement({"CGimDrum", "CGimWoodenBox", "CGimCardBoard"}));
    for (const char* name : kMissionFiles)
        files.emplace_back(name, SamplePlacement({"CGimHidePosition", "CGimHidePosition", "CGimDrum"}));
    return files;
}
