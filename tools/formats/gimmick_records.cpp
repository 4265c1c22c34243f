// The gimmicks' node records and placement files.
#include "tools/formats/gimmick_records.h"

#include <cstring>

#include "game/gimmick/base/gim_placement.h"
#include "tools/formats/placement_file_writer.h"

// The array size is fixed by the header's count: a name beyond 34 fails to compile, while a
// missing one leaves a null pointer at the end, so change both together.
const char* const GIM_CLASS_NAMES[GIM_CLASS_NAME_COUNT] = {
    "CGimRockWall",    "CGimDrum",        "CGimVulvePipe",   "CGimVulve",         "CGimWoodenBox",
    "CGimCardBoard",   "CGimCar",         "CGimPump",        "CGimOutdoorMachine", "CGimHKBgWall",
    "CGimDummy",       "CGimCrane",       "CGimEnemys",      "CGimHidePosition",  "CGimWallWindow",
    "CGimSignboard",   "CGimFactoryRing", "CGimFactoryBelt", "CGimTrain",         "CGimHongkongBomb",
    "CGimSubwayBoard", "CGimBoat",        "CGimTable",       "CGimChair",         "CGimBottle",
    "CGimDish",        "CGimShipBomb",    "CGimCase",        "CGimStatue",        "CGimBomberMan",
    "CGimFactoryArmTrapCtrl", "CGimIronBox", "CGimHostage", "CGimLiftBoard",
};

namespace {

// Overwrites four bytes in place in the host's byte order. Nothing checks the range, so the record
// must already be sized past offset + 4.
void PutWord(std::vector<uint8_t>& out, uint32_t offset, int32_t value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

void PutFloats(std::vector<uint8_t>& out, uint32_t offset, const float* values, int count) {
    std::memcpy(out.data() + offset, values, sizeof(float) * size_t(count));
}

}  // namespace

// The record starts zeroed at its full size, so bytes that none of the fields below cover stay
// zero.
std::vector<uint8_t> GimWritePlacementRecord(const GimPlacementDesc& d) {
    std::vector<uint8_t> out(GIM_PLACEMENT_BYTES, 0);
    PutFloats(out, GIM_PLACEMENT_POS, d.pos, 3);
    PutFloats(out, GIM_PLACEMENT_ROTATION, d.rotation, 3);
    PutFloats(out, GIM_PLACEMENT_SCALE, d.scale, 3);
    PutWord(out, GIM_PLACEMENT_ALIVE, d.alive);
    PutWord(out, GIM_PLACEMENT_ACTIVE, d.active);
    PutWord(out, GIM_PLACEMENT_AREA, d.area);
    PutWord(out, GIM_PLACEMENT_BLAST_DAMAGE, d.blastDamage);
    PutWord(out, GIM_PLACEMENT_ROUTE_KIND, d.routeKind);
    PutWord(out, GIM_PLACEMENT_MATRIX_MODE, d.matrixMode);
    PutFloats(out, GIM_PLACEMENT_ANCHOR, d.anchor, 4);
    return out;
}

// The fields fill the record without a gap: two points of 16 bytes, one float and four words make
// 52. A further field needs a larger GIM_HIDE_RECORD_BYTES, or it would be written past the end.
std::vector<uint8_t> GimWriteHideRecord(const GimHideDesc& d) {
    std::vector<uint8_t> out(GIM_HIDE_RECORD_BYTES, 0);
    PutFloats(out, 0, d.basePoint, 4);
    PutFloats(out, 16, d.hidePoint, 4);
    PutFloats(out, 32, &d.extra, 1);
    PutWord(out, 36, d.area);
    PutWord(out, 40, d.sequence);
    PutWord(out, 44, d.hideType);
    PutWord(out, 48, d.stance);
    return out;
}

// Shifts each word out low byte first, whatever the host's order; the unsigned cast keeps negative
// values as their bit pattern, so -2 becomes FE FF FF FF. An empty list gives an empty record,
// which GimAppendEntity takes as no parameter node.
std::vector<uint8_t> GimWriteParameterWords(const std::vector<int32_t>& words) {
    std::vector<uint8_t> out;
    for (int32_t word : words)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(word) >> (8 * b)));
    return out;
}

std::vector<uint8_t> GimWriteHidePositionParam(int32_t distance) { return GimWriteParameterWords({distance}); }

std::vector<uint8_t> GimWriteRockWallParam(int32_t life, int32_t variant) {
    return GimWriteParameterWords({life, variant});
}

std::vector<uint8_t> GimWriteCraneParam(int32_t drawSwitch) { return GimWriteParameterWords({drawSwitch}); }

std::vector<uint8_t> GimWriteTrainParam(int32_t hp, int32_t type) { return GimWriteParameterWords({hp, type}); }

std::vector<uint8_t> GimWriteSubwayBoardParam(int32_t hp) { return GimWriteParameterWords({hp}); }
// The variant comes before the hit points here, the reverse of the rock wall, train and table
// records. Both are plain integers, so swapped arguments would compile unnoticed.
std::vector<uint8_t> GimWriteSignboardParam(int32_t variant, int32_t partHp) {
    return GimWriteParameterWords({variant, partHp});
}

std::vector<uint8_t> GimWriteHKBgWallParam(int32_t hp, int32_t variant) { return GimWriteParameterWords({hp, variant}); }

std::vector<uint8_t> GimWriteArmTrapCtrlParam(int32_t mode) { return GimWriteParameterWords({mode}); }

// Built by offset because the blast size at 16 is a float among integer words, which
// GimWriteParameterWords cannot take.
std::vector<uint8_t> GimWriteDummyParam(const GimDummyDesc& d) {
    std::vector<uint8_t> out(28, 0);
    PutWord(out, 0, d.life);
    PutWord(out, 4, d.variant);
    PutWord(out, 8, d.lifeFromHits);
    PutWord(out, 12, d.explodes);
    PutFloats(out, 16, &d.blastSize, 1);
    PutWord(out, 20, d.drum);
    PutWord(out, 24, d.stays);
    return out;
}

std::vector<uint8_t> GimWriteTableParam(int32_t hp, int32_t setup) { return GimWriteParameterWords({hp, setup}); }

std::vector<uint8_t> GimWriteTablewareParam(int32_t hp, int32_t variant) {
    return GimWriteParameterWords({hp, variant});
}

std::vector<uint8_t> GimWriteStatueParam(int32_t hp) { return GimWriteParameterWords({hp}); }

// Nodes are numbered across the whole file. Each index is taken just before its record is pushed,
// so it equals the place the record lands in. With 5 nodes already present, an entity with both
// optional records gets nodes 5, 6 and 7.
void GimAppendEntity(MxeWriterInput& input, const GimEntityDesc& e) {
    MxeWriterEntity entity{e.className, {}};
    entity.nodes.push_back(uint32_t(input.nodes.size()));
    input.nodes.push_back(GimWritePlacementRecord(e.placement));
    if (e.hasHide) {
        entity.nodes.push_back(uint32_t(input.nodes.size()));
        input.nodes.push_back(GimWriteHideRecord(e.hide));
    }
    // Without a hide record the parameter moves up to the entity's second node; no empty node
    // holds the place.
    if (!e.parameter.empty()) {
        entity.nodes.push_back(uint32_t(input.nodes.size()));
        input.nodes.push_back(e.parameter);
    }
    input.entities.push_back(std::move(entity));
}

// Starts from an empty input, so node numbers count from 0 and entities keep the order of the
// list.
std::vector<uint8_t> GimWritePlacementFile(const std::vector<GimEntityDesc>& entities) {
    MxeWriterInput input;
    for (const GimEntityDesc& e : entities) GimAppendEntity(input, e);
    return MxeWrite(input);
}
