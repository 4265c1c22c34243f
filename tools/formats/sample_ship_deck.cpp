// The ship deck's gimmicks in the sample data.
#include "tools/formats/sample_ship_deck.h"

#include "game/gimmick/boat/gim_boat_records.h"
#include "game/gimmick/iron_box/gim_iron_box.h"
#include "game/gimmick/ship_break/gim_ship_break.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"

namespace {

constexpr float C = SAMPLE_SHIP_CRATE_HALF, CH = SAMPLE_SHIP_CRATE_HEIGHT;
constexpr SampleBox kCrate = {{-C, 0, -C}, {C, CH, C}};
constexpr SampleBox kCrateBroken = {{-C, 0, -C}, {C, 8, C}};
constexpr SampleBox kIronBox = {{-C, 0, -C}, {C, 40, C}};
// Area 1's fighters stand this far from their boxes' middles (a hide
// position carries along with a box within 25 of it).
constexpr float kBoxStand = 24.5f;
constexpr SampleBox kBoatBody = {{-8, -8, -35}, {8, 0, 35}};
constexpr SampleBox kHanger = {{-1, -30, -1}, {1, 0, 1}};

// Fitting i stands on the deck at x = -200 + 80 i, z = -300.
SampleBox FittingBox(int i) {
    const float x = -200.0f + 80.0f * float(i);
    return {{x - 5, 0, -305}, {x + 5, 10, -295}};
}

}  // namespace

const std::vector<SampleShipDeckPart>& SampleShipDeckObjects() {
    static const std::vector<SampleShipDeckPart> parts = [] {
        std::vector<SampleShipDeckPart> v = {
            {CGimWoodenBox::kObjIntact, kCrate, {0.85f, 0.15f, 0.75f}},
            {CGimWoodenBox::kObjBroken, kCrateBroken, {0.5f, 0.1f, 0.45f}},
            {CGimWoodenBox::kObjDebris, {{-10, 0, -10}, {10, 6, 10}}, {0.5f, 0.3f, 0.1f}},
            {CGimIronBox::kObject, kIronBox, {0.35f, 0.35f, 0.4f}},
        };
        for (int32_t type = 0; type < GIM_BOAT_TYPES; ++type) {
            const GimBoatRecord* r = GimBoatRecordOf(type);
            v.push_back({r->bodyModel, kBoatBody, {0.9f, 0.9f, 0.9f}});
            for (int32_t model : r->hangerModel) v.push_back({model, kHanger, {0.2f, 0.2f, 0.2f}});
        }
        for (int i = 0; i < CGimShipBreakSet::kPieces; ++i)
            v.push_back({CGimShipBreakPiece::RowOf(i).model, FittingBox(i), {0.9f, 0.8f, 0.1f}});
        return v;
    }();
    return parts;
}

const std::vector<SampleShipDeckPart>& SampleShipDeckMeshes() {
    static const std::vector<SampleShipDeckPart> meshes = [] {
        std::vector<SampleShipDeckPart> v = {{CGimIronBox::kColl, kIronBox, {}}};
        for (int32_t type = 0; type < GIM_BOAT_TYPES; ++type)
            v.push_back({GimBoatRecordOf(type)->bodyHit, kBoatBody, {}});
        for (int32_t type = 0; type < GIM_BOAT_TYPES; ++type)
            for (int32_t item : GimBoatRecordOf(type)->hangerHit) v.push_back({item, kHanger, {}});
        for (int i = 0; i < CGimShipBreakSet::kPieces; ++i)
            v.push_back({CGimShipBreakPiece::RowOf(i).collider, FittingBox(i), {}});
        v.push_back({CGimWoodenBox::kCollIntact, kCrate, {}});
        v.push_back({CGimWoodenBox::kCollBroken, kCrateBroken, {}});
        return v;
    }();
    return meshes;
}

void SampleShipDeckClaims(std::vector<SampleStageClaim>& out) {
    for (const SampleShipDeckPart& p : SampleShipDeckObjects())
        out.push_back({CGimWoodenBox::kBank, SampleItemKind::Object, p.number, "ship deck gimmick model"});
    out.push_back({CGimWoodenBox::kBank, SampleItemKind::Motion, SAMPLE_SHIP_CRATE_DEBRIS_MOTION, "crate debris motion"});
    for (const SampleShipDeckPart& p : SampleShipDeckMeshes())
        out.push_back({CGimWoodenBox::kBank, SampleItemKind::Raw, p.number, "ship deck gimmick mesh"});
}

namespace {

GimEntityDesc DeckEntity(const char* name, float x, float z, const std::vector<int32_t>& parameter,
                         int32_t area = 1) {
    GimEntityDesc e;
    e.className = name;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.parameter = GimWriteParameterWords(parameter);
    return e;
}

// A hide position at the point whose hide point is the point itself.
GimEntityDesc HideBeside(float x, float z, int32_t sequence, int32_t area = 1) {
    GimEntityDesc e = DeckEntity("CGimHidePosition", x, z, {}, area);
    e.parameter = GimWriteHidePositionParam(0);
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.hideType = 13;
    return e;
}

}  // namespace

std::vector<GimEntityDesc> SampleShipDeckEntities() {
    const float beside = SAMPLE_SHIP_CRATE_HALF + 5.0f;
    // Area 1's crate and iron box stand apart, the crate's fighter on its +z
    // side: over a fighter's shoulder, away from area 2's places, the camera
    // stands in the open deck (beside the boxes' other faces it stood inside
    // them), he sees area 2's crate fighter past both boxes, and his run
    // from one box to the other keeps clear of them (with the crate on his
    // +z side the runs passed along its face, and the side view's eye, 8
    // toward it, went inside it). The iron
    // box's fighter (side 1's start in versus) stands on its -x side, the
    // box beside him: behind it, the box (taller than he) stood between
    // every view of his and area 2's base, and his view stared into it.
    return {
        DeckEntity("CGimWoodenBox", -100.0f, 80.0f - 2.0f * kBoxStand,
                   {SAMPLE_SHIP_CRATE_LIFE, CGimWoodenBox::kCodeWeight}),
        HideBeside(-100.0f, 80.0f - kBoxStand, 1),
        DeckEntity("CGimWoodenBox", 100.0f, 50.0f, {SAMPLE_SHIP_CRATE_LIFE, CGimWoodenBox::kCodeWeight}, 2),
        HideBeside(100.0f, 50.0f + beside, 1, 2),
        DeckEntity("CGimIronBox", -10.0f, 80.0f, {100, SAMPLE_SHIP_IRON_BOX_BIAS}),
        HideBeside(-10.0f - kBoxStand, 80.0f, 2),
        DeckEntity("CGimBoat", 0.0f, 0.0f, {10, 0}),
        DeckEntity("CGimBoat", 0.0f, 0.0f, {10, 3}),
    };
}
