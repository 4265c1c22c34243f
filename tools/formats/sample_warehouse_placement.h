// The warehouse props in the sample placement files. Drums and cardboard
// stacks carry their records in the files whose stage has their banks (the
// warehouse's stages 0 and 8: bank 475; the subway's stage 3: bank 477,
// drums only), so that they are live there; elsewhere they stay inert, and
// so does the crane file's drum, which would stand on its scene's own. The
// warehouse's prop scene (scene 15, "mid_7_02.mxe") also places a valve, a
// pipe, a cardboard stack and, on the far side (area 2, where player 0's
// shots may finish a gimmick off), a drum with a hide position linked to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/gimmick_records.h"

inline constexpr int32_t SAMPLE_DRUM_LIFE = 20;
inline constexpr const char* SAMPLE_PROP_SCENE_FILE = "mid_7_02.mxe";
// The prop scene's gimmicks (area 1): the valve 40 up (its steam wall 10
// further out along -x), the pipe 30 up, the large cardboard stack on the
// floor; the far drum and, 15 behind it, its hide position; the row's drum
// stands at SAMPLE_ROW_DRUM_POS.
inline constexpr float SAMPLE_PROP_VALVE_POS[3] = {-100.0f, 40.0f, 100.0f};
inline constexpr float SAMPLE_PROP_PIPE_POS[3] = {100.0f, 30.0f, 100.0f};
inline constexpr float SAMPLE_PROP_BOX_POS[3] = {0.0f, 0.0f, 100.0f};
inline constexpr float SAMPLE_PROP_DRUM_POS[3] = {-50.0f, 0.0f, 300.0f};
inline constexpr int32_t SAMPLE_PROP_DRUM_AREA = 2;
inline constexpr float SAMPLE_ROW_DRUM_POS[3] = {50.0f, 0.0f, 200.0f};
inline constexpr int32_t SAMPLE_PROP_VALVE_LIFE = 1;
inline constexpr int32_t SAMPLE_PROP_PIPE_LIFE = 3;

// Whether the file's drums and cardboard stacks get their records.
bool SampleWarehousePropsLive(const std::string& file);
// The records of a drum (hide record of the next sequence, life) or a
// cardboard stack (shape `variant`); other entities are left alone.
void SampleWarehousePropRecords(GimEntityDesc& e, int32_t variant, int32_t* sequence);
// The prop scene's extra gimmicks (none for other files): the far drum and
// its hide position take sequences 1 and 2 of area 2.
std::vector<GimEntityDesc> SampleWarehouseSceneProps(const std::string& file);
