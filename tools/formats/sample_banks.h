// The sample data set's banks, in the directory the game's "data+" names
// ("../fs/test/"): bank 161 "common" (a texture, a quad model over it, a
// camera motion at item 2, its texture list, the sample effect at items 4 to
// 7: a texture of one colour, its texture list and the effect's data and
// resource list, a raw table at item 8 and the camera motions of items 11 to
// 48, see sample_camera_motions.h), bank 193 "gametutorial1" (the tutorial's
// demonstration, see tutorial_banks.h, and at item 5 the characters' stand during the tutorial, a
// body motion of the sample character), bank 466
// "stage_common" (its shared effect scene at items 0 and 1, then quads in
// two lists), bank 320 "player_common" (its shared effect scene at items 0
// and 1; see sample_effect_scenes.h), the HUD's banks 487 "test_spr" and
// 211 "mission_commonspr" (see hud_spr_banks.h) and bank 162 "commonspr"
// (see common_spr_bank.h). "common" also holds the screen shatter: a motion
// at item 87 and a quad model after it (object 1); bank 459 "serif3D" holds
// the four text models, quads of their own colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SAMPLE_BANK_COMMON = 161;
constexpr int SAMPLE_BANK_STAGE_COMMON = 466;
constexpr int SAMPLE_TUTORIAL_STAND_MOTION = 5;
// The diffuse colour of the quad of "common" (red, green, blue).
constexpr float SAMPLE_COMMON_QUAD_COLOUR[3] = {0.2f, 0.6f, 1.0f};

// The sample effect in "common": an endless emitter of textured quads at the
// effect's placement, whose texture comes from the resource entry keyed by
// the virtual id 10010001 (kind 10, class 1, number 1), which the game's
// table resolves to the texture list item.
constexpr int SAMPLE_EFFECT_TEX_LIST_ITEM = 5;
constexpr int SAMPLE_EFFECT_DATA_ITEM = 6;
constexpr int SAMPLE_EFFECT_RESOURCE_ITEM = 7;
constexpr int32_t SAMPLE_EFFECT_TEXTURE_ID = 10010001;
// The texture's colour (red, green, blue bytes) and the quad's half size.
constexpr uint8_t SAMPLE_EFFECT_COLOUR[3] = {255, 128, 0};
constexpr float SAMPLE_EFFECT_QUAD_HALF_SIZE = 1.0f;

// The screen shatter of "common": its motion item (the quad falls by its
// height over the motion) and the quad's half size and colour.
constexpr int SAMPLE_SHATTER_MOTION_ITEM = 87;
constexpr float SAMPLE_SHATTER_END_FRAME = 30.0f;
constexpr float SAMPLE_SHATTER_HALF_SIZE = 40.0f;
constexpr float SAMPLE_SHATTER_COLOUR[3] = {0.9f, 0.9f, 0.2f};
// The text models of "serif3D": half size and the colours of texts 0 to 3.
constexpr int SAMPLE_BANK_SERIF3D = 459;
constexpr float SAMPLE_SERIF_HALF_SIZE = 10.0f;
constexpr float SAMPLE_SERIF_COLOURS[4][3] = {
    {1.0f, 0.2f, 0.2f}, {0.2f, 1.0f, 0.2f}, {0.2f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f}};

std::vector<uint8_t> SampleShatterMotion();
// The effect's data ("LBDA") and resource list ("LBRS") chunks.
std::vector<uint8_t> SampleEffectData();
std::vector<uint8_t> SampleEffectResources();

// Writes every sample bank into dataDir; false with a message on standard
// error when one cannot be written.
bool SampleBanksWrite(const std::string& dataDir);
// A stand-in bank of one raw item for each bank power-on loads that the set
// does not make; call after every other bank is written.
bool SampleResidentStandInsWrite(const std::string& dataDir);
// Writes a bank's bytes as "<stem>.bnk" in dataDir; false with a message.
bool SampleBankFileWrite(const std::string& dataDir, const std::string& stem, const std::vector<uint8_t>& bytes);
// A bank of one raw item under the name, unless a bank of that name exists.
bool SampleStandInBankWrite(const std::string& dataDir, const char* name);
