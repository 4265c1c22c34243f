// Writes the gimmicks' node records (format: game/gimmick/base/
// gim_placement.h): the 208-byte placement record, the 52-byte hide record
// of hiding places and each class's parameter record, and placement files
// whose entities carry them, through the placement-file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t GIM_HIDE_RECORD_BYTES = 52;

// The 34 class names placement files create gimmicks by.
inline constexpr int GIM_CLASS_NAME_COUNT = 34;
extern const char* const GIM_CLASS_NAMES[GIM_CLASS_NAME_COUNT];

struct GimPlacementDesc {
    float pos[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};  // degrees
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int32_t alive = 1;
    int32_t active = 1;
    int32_t area = 0;
    int32_t blastDamage = 0;
    int32_t routeKind = 0;
    int32_t matrixMode = 0;
    float anchor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

struct GimHideDesc {
    float basePoint[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float hidePoint[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float extra = 0.0f;  // +32
    int32_t area = 0;
    int32_t sequence = 0;
    int32_t hideType = 0;
    int32_t stance = 0;
};

std::vector<uint8_t> GimWritePlacementRecord(const GimPlacementDesc& desc);
// A parameter record of little-endian words: the pump's and the outdoor
// machines' {hit points}, the wall with windows' {hit points, variant}, the
// enemy crowd's {count switch} (its second node: it has no hide record).
std::vector<uint8_t> GimWriteParameterWords(const std::vector<int32_t>& words);
std::vector<uint8_t> GimWriteHideRecord(const GimHideDesc& desc);

// One placed gimmick: node 0 the placement record, then the hide record
// (hiding places) and the class's parameter record when given.
struct GimEntityDesc {
    std::string className;
    GimPlacementDesc placement;
    bool hasHide = false;
    GimHideDesc hide;
    std::vector<uint8_t> parameter;  // empty: none
};

// The classes' parameter records (the entity's third node).
// Hide position: the distance of the hide point along its own X axis.
std::vector<uint8_t> GimWriteHidePositionParam(int32_t distance);
// Rock wall: life and variant.
std::vector<uint8_t> GimWriteRockWallParam(int32_t life, int32_t variant);
// Dummy hiding place: life, shape variant, life-from-hits, explodes, blast
// size, drum word (non-zero: presents itself as a drum), stays.
struct GimDummyDesc {
    int32_t life = 1;
    int32_t variant = 0;
    int32_t lifeFromHits = 0;
    int32_t explodes = 0;
    float blastSize = 0.0f;
    int32_t drum = 0;
    int32_t stays = 0;
};
std::vector<uint8_t> GimWriteDummyParam(const GimDummyDesc& desc);
// Table: hit points and set-up number (0..5: what stands on it).
std::vector<uint8_t> GimWriteTableParam(int32_t hp, int32_t setup);
// Chair, bottle and dish: hit points and variant.
std::vector<uint8_t> GimWriteTablewareParam(int32_t hp, int32_t variant);
// Statue: hit points (its pieces take as many).
std::vector<uint8_t> GimWriteStatueParam(int32_t hp);

// Crane: the draw switch word (drawn while above 0).
std::vector<uint8_t> GimWriteCraneParam(int32_t drawSwitch);
// Subway train: hit points and train type (0..5).
std::vector<uint8_t> GimWriteTrainParam(int32_t hp, int32_t type);
// Subway boards: the hit points each board part takes.
std::vector<uint8_t> GimWriteSubwayBoardParam(int32_t hp);
// Signboard: variant (0..4) and each part's hit points.
std::vector<uint8_t> GimWriteSignboardParam(int32_t variant, int32_t partHp);
// Hong Kong background wall (its second node): hit points and variant.
std::vector<uint8_t> GimWriteHKBgWallParam(int32_t hp, int32_t variant);
// Factory arm-trap controller (its second node): the mode (0 loaded arms,
// 1 sliding arms, 2 burners with flame, 3 burners without).
std::vector<uint8_t> GimWriteArmTrapCtrlParam(int32_t mode);

struct MxeWriterInput;
// Appends the gimmick's entity with nodes of its own to a file being made.
void GimAppendEntity(MxeWriterInput& input, const GimEntityDesc& entity);
// A placement file of the gimmicks in order.
std::vector<uint8_t> GimWritePlacementFile(const std::vector<GimEntityDesc>& entities);
