#include "tools/formats/scene_path_banks.h"

#include "tools/formats/sample_banks.h"

bool ScenePathStandInsWrite(const std::string& dataDir) {
    static const char* const kScenePathBanks[] = {
        "mission_storage_spr_VGA",  // 232
        "mission00_spr_VGA",        // 206
        "ch2_zp08a_morph",          // 145
        "ch2_zp03_effect",          // 117
        "ch2_zp04_effect",          // 123
        "ch2_zp06_effect",          // 134
        "DDM_ch2_zp04",             // 1
        "DDM_mission_zp01_0",       // 2
        "DDM_stage_souko",          // 33
        "ENG_mission_zp02_5",       // 252: scene 16 (kind 17) and scene 120
        "stage_japan_effect",       // 473
        "mission_japan_spr_VGA",    // 219
        "DDM_stage_japan",          // 31
        "mission_storage_spr",      // 232 (and 206 below) on the wide screen
        "mission00_spr",            // 206
        "gametutorial1_spr",        // 194: the first game's tutorial mission
        "gametutorial1_spr_VGA",    // 196
        "stage_subway_effect",      // 478: the subway's scenes (13, 78, 79)
        "DDM_stage_desert",         // 28: the desert's scenes (12, 32, 56, 100, 123) and versus
        "mission_desert_spr",       // 213
        "stage_desert_effect",      // 468
        "mission_zp02_1",           // 248: scene 12
        "mission_zp03_3",           // 260: scene 32
        // The other versus stages' companions and effects, so that a versus
        // set-up whose list ends on one of them finds it ready.
        "DDM_stage_factory",        // 29
        "DDM_stage_hongkong",       // 30
        "DDM_stage_ship",           // 32
        "DDM_stage_subway",         // 34
        "stage_hongkong_effect",    // 471
        // The desert car's drive scenes (56 and 123): their missions'
        // banks, the desert's mission sprites on the 4:3 screen and scene
        // 123's rival (type 8) banks.
        "DDM_mission_zp04_9",       // 16
        "ENG_mission_zp04_9",       // 274
        "mission_desert_spr_VGA",   // 213
        "ENG_mission_zp02_8",       // 255: scene 123
        "ch2_zp12_effect",          // 155: type 8's effect bank
        "ch2_zp12a_morph",          // 157: type 8's first variant's face
        // The Hong Kong bomb mission (scene 10): its sprites and mission bank.
        "mission_hongkong_spr",     // 216
        "mission_hongkong_spr_VGA", // 218
        "mission_zp01_9",           // 246
        // The practice scenes' mission bank, whose opening event the stage
        // start waits for.
        "mission_practice",         // 228
    };
    bool ok = true;
    for (const char* name : kScenePathBanks) ok = SampleStandInBankWrite(dataDir, name) && ok;
    return ok;
}
