// The factory's arm-trap controllers and the Japan bomb thrower of the
// sample placement files.
#include "tools/formats/sample_trap_machines.h"

// Names are compared whole, extension and case included. Mode 0 is a real mode, so a caller must
// test for >= 0, as SampleTrapMachines does, and not for non-zero.
int32_t SampleTrapMode(const std::string& file) {
    if (file == "mid_8_01_zp01.mxe") return 0;
    if (file == "mid_8_01_zp02.mxe") return 1;
    if (file == "stage_factory_01.mxe") return 2;
    if (file == "mid_8_02_zp02_ex.mxe") return 3;
    return -1;
}

std::vector<GimEntityDesc> SampleTrapMachines(const std::string& file) {
    std::vector<GimEntityDesc> out;
    if (const int32_t mode = SampleTrapMode(file); mode >= 0) {
        GimEntityDesc ctrl;
        ctrl.className = "CGimFactoryArmTrapCtrl";
        ctrl.placement.area = 1;
        ctrl.parameter = GimWriteArmTrapCtrlParam(mode);
        out.push_back(ctrl);
    }
    // Neither bomb mission is among the names SampleTrapMode knows, so a file gets one entity at
    // most. Only x depends on the mission: -100 on the first, -15 on the second.
    const bool first = file == "mid_1_02_zp02_ex.mxe";
    if (first || file == "mid_1_02_zp04_ex.mxe") {
        GimEntityDesc bomber;
        bomber.className = "CGimBomberMan";
        bomber.placement.area = 1;
        bomber.placement.pos[0] = bomber.placement.anchor[0] = first ? SAMPLE_BOMBER_X : SAMPLE_SECOND_BOMBER_X;
        bomber.placement.pos[1] = bomber.placement.anchor[1] = SAMPLE_BOMBER_Y;
        bomber.placement.pos[2] = bomber.placement.anchor[2] = SAMPLE_BOMBER_Z;
        out.push_back(bomber);
    }
    return out;
}
