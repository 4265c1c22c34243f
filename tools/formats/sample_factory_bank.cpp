// The factory's moving-stage gimmicks in the sample data.
#include "tools/formats/sample_factory_bank.h"

#include <cstdio>

#include "engine/archive/bank_stems.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "game/gimmick/factory_ring/gim_factory_ring.h"
#include "game/gimmick/lift_board/gim_lift_board.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr SampleBox kRing = {{-40, 0, -40}, {40, 20, 40}};
constexpr SampleBox kRingInner = {{-20, 20, -20}, {20, 30, 20}};
constexpr SampleBox kBelt = {{-50, 0, -100}, {50, 5, 100}};
constexpr SampleBox kGate = {{-100, 0, -5}, {100, 150, 5}};
constexpr SampleBox kSill = {{-100, 0, -10}, {100, 5, 10}};
constexpr SampleBox kLiftBoard = {{-50, 0, -50}, {50, 10, 50}};

}  // namespace

const std::vector<SampleFactoryPart>& SampleFactoryObjects() {
    static const std::vector<SampleFactoryPart> parts = [] {
        std::vector<SampleFactoryPart> v = {
            {CGimLiftBoard::kObject, kLiftBoard, {0.5f, 0.5f, 0.55f}},
            {CGimFactoryRing::kObject, kRing, {0.8f, 0.6f, 0.1f}},
            {CGimFactoryRing::kObject2, kRingInner, {0.6f, 0.4f, 0.1f}},
        };
        for (int32_t i = 0; i < CGimFactoryBelt::kSections; ++i)
            v.push_back({CGimFactoryBelt::kFirstObject + i, kBelt, {0.25f, 0.25f, 0.25f}});
        for (int32_t variant = 0; variant < CGimBgGate::kVariants; ++variant)
            v.push_back({CGimBgGate::Variant(variant)->object, kGate, {0.4f, 0.45f, 0.5f}});
        for (int32_t sill = 0; sill < CGimBgGateSill::kSills; ++sill)
            v.push_back({CGimBgGateSill::ObjectOf(sill), kSill, {0.3f, 0.3f, 0.3f}});
        return v;
    }();
    return parts;
}

const std::vector<SampleFactoryPart>& SampleFactoryMeshes() {
    static const std::vector<SampleFactoryPart> meshes = [] {
        std::vector<SampleFactoryPart> v = {
            {CGimLiftBoard::kWallColl, kLiftBoard, {}},
            {CGimLiftBoard::kColl, kLiftBoard, {}},
            {CGimFactoryRing::kWallColl, kRing, {}},
            {CGimFactoryRing::kColl, kRing, {}},
        };
        for (int32_t item : {124, 126, 128, 130}) v.push_back({item, kGate, {}});
        for (int32_t item = 136; item <= 139; ++item) v.push_back({item, kSill, {}});
        return v;
    }();
    return meshes;
}

void SampleFactoryClaims(std::vector<SampleStageClaim>& out) {
    std::vector<int32_t> seen;
    for (const SampleFactoryPart& p : SampleFactoryObjects()) {
        bool again = false;
        for (int32_t s : seen) again = again || s == p.number;
        if (again) continue;
        seen.push_back(p.number);
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, p.number, "factory moving-stage model"});
    }
    for (const SampleFactoryPart& p : SampleFactoryMeshes())
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Raw, p.number, "factory moving-stage mesh"});
}

void SampleFactoryBankAdd(BankWriter& w) {
    for (int32_t n = 0; n < SAMPLE_FACTORY_OBJECTS; ++n) {
        const SampleFactoryPart* part = nullptr;
        for (const SampleFactoryPart& p : SampleFactoryObjects())
            if (p.number == n) part = &p;
        if (part != nullptr)
            w.AddModel(0, BoxModel(part->box.min, part->box.max, part->colour[0], part->colour[1], part->colour[2]));
        else
            w.AddModel(0, QuadModel(0.01f));
    }
    for (const SampleFactoryPart& p : SampleFactoryMeshes()) SampleBankAddHitBox(w, p.number, p.box.min, p.box.max);
}

bool SampleFactoryBankWrite(const std::string& dataDir) {
    BankWriter w;
    SampleFactoryBankAdd(w);
    if (w.WriteFile(dataDir + "/" + DataBankStem(SAMPLE_FACTORY_BANK) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", SAMPLE_FACTORY_BANK);
    return false;
}

namespace {

GimEntityDesc FactoryEntity(const char* name, float x, float z, int32_t area, const std::vector<int32_t>& parameter) {
    GimEntityDesc e;
    e.className = name;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.parameter = GimWriteParameterWords(parameter);
    return e;
}

// A hide position of the area leaning on the gimmick just before it.
GimEntityDesc LeaningHide(float x, float z, int32_t area, int32_t sequence) {
    GimEntityDesc e;
    e.className = "CGimHidePosition";
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.basePoint[0] = e.hide.hidePoint[0] = x;
    e.hide.basePoint[2] = e.hide.hidePoint[2] = z;
    e.parameter = GimWriteHidePositionParam(0);
    return e;
}

}  // namespace

std::vector<GimEntityDesc> SampleFactoryEntities() {
    std::vector<GimEntityDesc> v;
    v.push_back(FactoryEntity("CGimFactoryRing", -150.0f, 200.0f, 1, {SAMPLE_FACTORY_RING_HP}));
    v.push_back(LeaningHide(-150.0f, 220.0f, 1, 1));
    v.push_back(FactoryEntity("CGimFactoryRing", 150.0f, -200.0f, 2, {SAMPLE_FACTORY_RING_HP}));
    v.push_back(LeaningHide(150.0f, -180.0f, 2, 1));
    for (int32_t i = 0; i < CGimFactoryBelt::kSections; ++i)
        v.push_back(FactoryEntity("CGimFactoryBelt", i % 2 == 0 ? -300.0f : 300.0f, 750.0f - 500.0f * float(i / 2),
                                  1 + i / 4, {1, i}));
    // Clear of the origin, where gimmicks without their records stand.
    v.push_back(FactoryEntity("CGimLiftBoard", 0.0f, -100.0f, 1, {100}));
    v.push_back(LeaningHide(0.0f, -80.0f, 1, 2));
    return v;
}
