/*
 * Builds the table of which writer uses which item of the sample banks, and finds pairs of entries
 * that land on one item. The table starts from a literal list of fixed parts, then a row of
 * adders, one per group of parts, puts in the rest. Claims carry the writers' own numbers, so an
 * object's number has to go through SampleStageClaimItem before it can be compared with a motion's
 * or a mesh's. No bank is written here: numbers spelled out in this table must be kept in step
 * with the writers by hand.
 */
#include "tools/formats/sample_stage_claims.h"

#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_factory_bank.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/sample_ship_deck.h"
#include "tools/formats/sample_japan_bank.h"
#include "tools/formats/sample_mission_gimmicks.h"
#include "tools/formats/sample_rock_wall.h"
#include "tools/formats/sample_sign_items.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

// Short names for the tables below. Only O is renumbered by SampleStageClaimItem; R and M numbers
// are item numbers already.
constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;

// The cover gimmicks of the desert (467) and Hong Kong (470).
void AddCoverClaims(std::vector<SampleStageClaim>& out) {
    for (int32_t n : {SAMPLE_PUMP_OBJECT_INTACT, SAMPLE_PUMP_OBJECT_DAMAGED, SAMPLE_PUMP_OBJECT_BADLY_DAMAGED,
                      SAMPLE_PUMP_OBJECT_WRECK})
        out.push_back({467, O, n, "pump model"});
    // Objects of bank 467 lie two items after their number, but a motion does not move: item 28 is
    // also where an object 26 would go, so that object number has to stay unclaimed.
    out.push_back({467, M, 28, "pump wreck motion"});
    for (int32_t n : {54, 55, 65}) out.push_back({467, R, n, "pump mesh"});
    for (int32_t n : {53, 56}) out.push_back({467, R, n, "desert ground mesh"});
    for (int32_t n : {577, 648}) out.push_back({470, R, n, "Hong Kong ground mesh"});
    for (int32_t n : {141, 142}) out.push_back({469, R, n, "factory ground mesh"});
    for (int pane = 0; pane < SAMPLE_SMALL_WALL_PANES; ++pane) {
        const GimWallPaneRow row = GimWallSmallPaneOf(pane);
        out.push_back({467, O, SampleSmallPaneObject(pane), "six-pane wall pane"});
        // A row may name the pane's own object as its broken one. Claiming it again would make the
        // table collide with itself.
        if (row.broken != SampleSmallPaneObject(pane)) out.push_back({467, O, row.broken, "six-pane wall shards"});
        // A negative number stands for no break motion; the mesh below is claimed for every pane.
        if (row.motion >= 0) out.push_back({467, M, row.motion, "six-pane wall break motion"});
        out.push_back({467, R, row.collider, "six-pane wall mesh"});
    }
    // Several panes, in either of the two sets, may name the same item. The first claim goes in
    // and repeats are dropped, since two entries for one shared item would be reported as a
    // collision.
    std::vector<int32_t> seen;
    auto once = [&](SampleItemKind kind, int32_t n, const char* what) {
        for (int32_t s : seen)
            if (s == n) return;
        seen.push_back(n);
        out.push_back({470, kind, n, what});
    };
    // Both sets of pane items are walked, because the bank has to hold the items of either.
    for (int second = 0; second <= 1; ++second) {
        for (int pane = 0; pane < SAMPLE_WALL_PANES; ++pane) {
            const SampleWallPane p = SampleWallPaneItems(pane, second != 0);
            once(O, p.object, "wall pane");
            // A negative number means that the pane has no such item; only the intact object is
            // taken without a test.
            if (p.broken >= 0) once(O, p.broken, "wall pane shards");
            if (p.motion >= 0) once(M, p.motion, "wall pane break motion");
            if (p.collider >= 0) once(R, p.collider, "wall pane mesh");
        }
    }
    // The unit number is added to three bases, so unit 0 has objects 160 and 91 and mesh 611.
    // Raising SAMPLE_MACHINE_UNITS lengthens all three runs at once, and each needs free items
    // behind it.
    for (int32_t unit = 0; unit < SAMPLE_MACHINE_UNITS; ++unit) {
        once(O, 160 + unit, "outdoor machine");
        once(O, 91 + unit, "outdoor machine broken");
        once(R, 611 + unit, "outdoor machine mesh");
    }
    once(R, 540, "smoke wall mesh");
}

// The Hong Kong time bomb (470) and the hostages (472).
void AddMissionGimmickClaims(std::vector<SampleStageClaim>& out) {
    out.push_back({470, O, 238, "bomb body"});
    out.push_back({470, O, 6, "bomb second body"});
    for (int32_t n = 67; n <= 71; ++n) out.push_back({470, O, n, "bomb timer cell"});
    // With the sign light motions at items 3 to 9, objects of this bank move up by nine: parts 7
    // to 33 fill items 16 to 42, and the body, object 238, is item 247.
    for (int32_t n = 7; n <= 33; ++n) out.push_back({470, O, n, "bomb part"});
    for (int32_t n = 633; n <= 643; ++n) out.push_back({470, R, n, "bomb mesh"});
    out.push_back({470, R, SAMPLE_BOMB_DIGIT_SHEET_ITEM, "bomb timer digit sheet"});
    // One texture list for each object number from 0 to the last, both included, directly behind
    // the digit sheet: number 0 has the sheet's item plus 1.
    for (int32_t n = 0; n <= SAMPLE_BOMB_TIMER_LAST_OBJECT; ++n)
        out.push_back({470, R, SAMPLE_BOMB_DIGIT_SHEET_ITEM + 1 + n, "bomb timer texture list"});
    // Seven hostages step through four runs together: the last, i = 6, has objects 37 and 23,
    // motion 65 and mesh 164. Objects lie two items on here, so 31 to 37 fill items 33 to 39 and
    // end just before the room walls, object 38 at item 40.
    for (int32_t i = 0; i < 7; ++i) {
        out.push_back({472, O, 31 + i, "hostage"});
        out.push_back({472, O, 17 + i, "hostage second model"});
        out.push_back({472, M, 59 + i, "hostage death motion"});
        out.push_back({472, R, 158 + i, "hostage mesh"});
    }
}

// The car bank (316 "obj_car", sample_car_bank.cpp): objects 0..40, the
// window, wreck, blow-off, charge and drive motions and the hit meshes.
void AddCarClaims(std::vector<SampleStageClaim>& claims) {
    // SampleStageClaimItem does not shift this bank, so objects 0 to 40 are items 0 to 40 and end
    // below the first motion, 46.
    for (int32_t n = 0; n <= 40; ++n) claims.push_back({316, O, n, "car model"});
    for (int32_t n : {46, 47, 48, 49, 50, 51, 75, 76, 77, 78, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
                      96, 97, 98})
        claims.push_back({316, M, n, "car motion"});
    for (int32_t n : {146, 147, 148, 149, 150, 158, 160, 161, 162, 163, 164, 165, 166})
        claims.push_back({316, R, n, "car hit mesh"});
}

// The warehouse crane (475) and the subway bank (477, sample_subway_bank.cpp):
// boards, broken windows, background, trains, their motions and meshes.
void AddCraneAndSubwayClaims(std::vector<SampleStageClaim>& claims) {
    // Two scene items come first in this bank, so these parts fill items 104 to 108, 112 and 113.
    for (int32_t n : {102, 103, 104, 105, 106, 110, 111}) claims.push_back({475, O, n, "crane part"});
    claims.push_back({475, R, 297, "crane beam mesh"});
    // Objects of the subway sit two items after their number: the highest one, train model 77, is
    // item 79 and stays below the motions.
    for (int32_t n = 23; n <= 30; ++n) claims.push_back({477, O, n, "subway board"});
    for (int32_t n = 31; n <= 42; ++n) claims.push_back({477, O, n, "train window glass"});
    claims.push_back({477, O, 71, "subway wall"});
    claims.push_back({477, O, 73, "subway floor"});
    claims.push_back({477, O, 75, "train model"});
    claims.push_back({477, O, 77, "train model 2"});
    for (int32_t n = 103; n <= 110; ++n) claims.push_back({477, M, n, "train path motion"});
    for (int32_t n = 133; n <= 140; ++n) claims.push_back({477, M, n, "subway board break motion"});
    for (int32_t n = 141; n <= 152; ++n) claims.push_back({477, M, n, "train window break motion"});
    for (int32_t n : {239, 240, 251, 351}) claims.push_back({477, R, n, "subway ground mesh"});
    for (int32_t n = 243; n <= 250; ++n) claims.push_back({477, R, n, "subway board mesh"});
    // These two runs have to cover the collider numbers of the train part tables that the subway
    // writer walks. A row added there with a number outside them needs a claim here too.
    for (int32_t n = 275; n <= 297; ++n) claims.push_back({477, R, n, "train window mesh"});
    for (int32_t n = 304; n <= 323; ++n) claims.push_back({477, R, n, "train window mesh 2"});
    for (int32_t n : {338, 340, 341, 347, 348, 350}) claims.push_back({477, R, n, "train hull mesh"});
}

// The Hong Kong signboards' signs, lamp boxes and background wall (470,
// sample_sign_items.h). Their light motions take items 3..9, after the
// effect scene and object 0, so that the bank's objects from 1 on lie nine
// items further on (SampleStageClaimItem).
void AddSignClaims(std::vector<SampleStageClaim>& claims) {
    // The signs come from the shared object list, so one added there is claimed without a change
    // here.
    for (const SampleSignObject& o : SampleSignObjects()) claims.push_back({470, O, o.object, "Hong Kong sign or wall"});
    for (int32_t n = SAMPLE_SIGN_LOOP_FIRST; n <= SAMPLE_SIGN_LOOP_LAST; ++n)
        claims.push_back({470, M, n, "neon sign light motion"});
    // The range only says which numbers are asked about; those the function accepts are claimed. A
    // fall motion placed outside 251 to 267 would need the range widened.
    for (int32_t n = 251; n <= 267; ++n)
        if (SampleSignFallMotionItem(n)) claims.push_back({470, M, n, "sign fall motion"});
    for (int32_t n = 541; n <= 651; ++n) {
        // The box is there because the call fills one in; its contents are not used, only the
        // answer whether the item has a box.
        SampleBox box{};
        if (SampleSignColliderBox(n, &box)) claims.push_back({470, R, n, "sign, lamp or wall mesh"});
    }
}

// The warehouse props (sample_warehouse_props.h) in 475 and the drum's
// morph bank 476.
void AddWarehousePropClaims(std::vector<SampleStageClaim>& claims) {
    for (const SamplePropModel& m : SampleWarehousePropModels()) claims.push_back({475, O, m.object, "warehouse prop"});
    claims.push_back({475, M, SAMPLE_DRUM_DEBRIS_MOTION, "drum debris motion"});
    claims.push_back({475, M, SAMPLE_WHEEL_MOTION, "valve wheel motion"});
    // SAMPLE_CARD_BOARD_MESH stands for two neighbouring items, as SAMPLE_SUBWAY_DRUM_MESH does
    // below, so the number after each must stay free for the second mesh.
    for (int32_t n : {SAMPLE_VALVE_MESH, SAMPLE_STEAM_WALL_MESH, SAMPLE_CARD_BOARD_MESH, SAMPLE_CARD_BOARD_MESH + 1,
                      SAMPLE_DRUM_MESH, SAMPLE_DRUM_WALL_MESH, SAMPLE_PIPE_MESH})
        claims.push_back({475, R, n, "warehouse prop mesh"});
    claims.push_back({SAMPLE_MORPH_BANK, O, 0, "drum model"});
    // The subway's drums: the rolling and plain drum, the rollers' motions
    // and the drum's meshes.
    claims.push_back({477, O, SAMPLE_SUBWAY_ROLLER_OBJECT, "rolling drum"});
    claims.push_back({477, O, SAMPLE_SUBWAY_DRUM_OBJECT, "subway drum"});
    // One motion per roller kind, in a run from SAMPLE_ROLLER_MOTION: a new kind takes the next
    // item.
    for (int32_t kind = 0; kind < SAMPLE_ROLLER_KINDS; ++kind)
        claims.push_back({477, M, SAMPLE_ROLLER_MOTION + kind, "rolling drum motion"});
    claims.push_back({477, R, SAMPLE_SUBWAY_DRUM_MESH, "subway drum mesh"});
    claims.push_back({477, R, SAMPLE_SUBWAY_DRUM_MESH + 1, "subway drum mesh 2"});
    claims.push_back({SAMPLE_MORPH_BANK, R, SAMPLE_DRUM_MORPH_TARGETS, "drum dent targets"});
    claims.push_back({SAMPLE_MORPH_BANK, R, SAMPLE_ARM_LOAD_MESH, "factory arm load mesh"});
}

// The shared effect scenes (sample_effect_scenes.h): data and resource list.
void AddEffectSceneClaims(std::vector<SampleStageClaim>& claims) {
    // A bank added here whose objects follow its scene must also be known to SampleStageClaimItem.
    // Otherwise its objects 0 and 1 would count as items 0 and 1 and collide with these two
    // claims.
    for (int32_t bank : {466, 320, 477, 475, 467, 474, 470, 469, 472, 464}) {
        claims.push_back({bank, R, 0, "shared effect scene data"});
        claims.push_back({bank, R, 1, "shared effect scene resources"});
    }
    // Bank 104 has its scene at items given by constants, not at 0 and 1.
    claims.push_back({104, R, SAMPLE_BOSS_SCENE_DATA_ITEM, "boss effect scene data"});
    claims.push_back({104, R, SAMPLE_BOSS_SCENE_RESOURCE_ITEM, "boss effect scene resources"});
}

}  // namespace

// The table is made once, on the first call, and every caller gets the same vector. An index pair
// from SampleStageClaimCollisions therefore stays good for looking up the two writers' names.
const std::vector<SampleStageClaim>& SampleStageClaims() {
    static const std::vector<SampleStageClaim> claims = [] {
        // The same object number means different items from bank to bank: the test stage's ground,
        // object 6, is item 6, while the ship's case target, also object 6, is item 8.
        std::vector<SampleStageClaim> v = {
        // The test stage.
        {490, O, 2, "stage sky"}, {490, O, 6, "stage ground"}, {490, O, 7, "stage east wall"},
        {490, O, 8, "stage west wall"}, {490, R, 20, "stage ground mesh"}, {490, R, 24, "stage east wall mesh"},
        {490, R, 25, "stage west wall mesh"},
        {SAMPLE_GIM_BANK, O, SAMPLE_GIM_BOX_OBJECT, "gimmick box"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_HIT_ITEM, "gimmick gun-hit mesh"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_BODY_ITEM, "gimmick body mesh"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_WALL_ITEM, "gimmick wall mesh"},
        {SAMPLE_GIM_BANK, M, SAMPLE_GIM_DEBRIS_MOTION, "gimmick debris motion"},
        {490, O, 3, "dummy shape 0"}, {490, O, 4, "dummy shape 1"}, {490, O, 5, "dummy shape 2"},
        {490, R, 21, "dummy hit mesh 0"}, {490, R, 22, "dummy hit mesh 1"}, {490, R, 23, "dummy hit mesh 2"},
        // The warehouse.
        {475, O, 100, "warehouse back wall"}, {475, O, 101, "warehouse upper floor"},
        {475, O, 109, "warehouse side wall"}, {475, O, 112, "warehouse outside"},
        {475, O, 113, "warehouse floor"}, {475, O, 114, "warehouse outer floor"},
        {475, R, 372, "warehouse crate mesh"}, {475, R, 373, "warehouse crate mesh 2"},
        {475, R, 374, "warehouse wall mesh"}, {475, R, 375, "warehouse upper floor mesh"},
        {475, R, 376, "warehouse ground mesh"},
        {475, O, 115, "practice marker 2"}, {475, O, 116, "practice marker 0"}, {475, O, 117, "practice marker 1"},
        // The ship.
        {474, O, 4, "ship sky"}, {474, O, 5, "ship sea"}, {474, O, 7, "ship door leaf"},
        {474, O, 8, "ship door leaf 2"}, {474, O, 52, "ship deck"}, {474, O, 94, "ship door frame"},
        {474, M, 102, "ship door motion"}, {474, M, 103, "ship door motion 2"},
        {474, R, 245, "ship door frame mesh"}, {474, R, 246, "ship deck mesh"}, {474, R, 247, "ship deck and door frame mesh"},
        {474, R, 248, "ship characters' still mesh (empty)"}, {474, R, 249, "ship box mesh 2"},
        {474, R, 251, "mission door leaf A mesh"}, {474, R, 252, "mission door leaf B mesh"},
        // The ship's thrown cases, their targets and the bouncing bomb.
        {474, O, 0, "ship case"}, {474, O, 1, "ship bomb"}, {474, O, 3, "ship case broken"},
        {474, O, 6, "ship case target"}, {474, M, 101, "ship case break motion"},
        {474, R, 204, "ship case mesh"}, {474, R, 205, "ship bomb mesh"},
        {474, R, 250, "ship shooting mission deck mesh"},
        // The other stages' background parts: walls round, floors, skies.
        {467, O, 3, "desert town walls"}, {467, O, 11, "desert sand"}, {467, O, 19, "desert shop"},
        {467, O, 20, "desert sky"}, {470, O, 72, "Hong Kong street"}, {470, O, 76, "Hong Kong pavement"},
        {470, O, 156, "Hong Kong houses"}, {470, O, 158, "Hong Kong sky"}, {472, O, 38, "Japan room walls"},
        {472, O, 48, "Japan room floor"}, {464, O, 103, "boss hall walls"}, {464, O, 110, "boss hall floor"},
        {464, O, 111, "boss hall floor 2"}, {464, O, 105, "boss hall ceiling"}, {464, O, 3, "boss hall ceiling 2"},
        };
        // The enemy crowd's soldier and warning markers (sample_character.cpp).
        v.push_back({144, O, 7, "enemy crowd soldier"});
        for (int32_t n : {0, 1, 2}) v.push_back({144, O, n, "enemy crowd marker (part model)"});
        AddCoverClaims(v);
        AddCarClaims(v);
        SampleShipDeckClaims(v);
        // The leaves fill items 56 to 95, exactly the gap between the deck (object 52, item 54)
        // and the door frame (object 94, item 96), but for item 55.
        for (int32_t n = 54; n <= 93; ++n) v.push_back({474, O, n, "mission door leaf"});
        AddCraneAndSubwayClaims(v);
        SampleJapanBossClaims(v);
        AddMissionGimmickClaims(v);
        AddSignClaims(v);
        AddWarehousePropClaims(v);
        SampleFactoryClaims(v);
        SampleRockWallClaims(v);
        AddEffectSceneClaims(v);
        return v;
    }();
    return claims;
}

// Moves an object up by the number of items its bank's writer puts before it and leaves other
// kinds alone. When a writer changes what it puts before the objects, this must change with it, or
// the collision check compares the wrong items.
int32_t SampleStageClaimItem(const SampleStageClaim& claim) {
    // Every stage bank's effect scene (items 0 and 1) comes before its objects.
    if (claim.kind != SampleItemKind::Object) return claim.number;
    // Banks with a plain shift of two. Bank 470 is left out because it has its own rule below; a
    // bank in neither place keeps its object numbers.
    static constexpr int32_t kSceneFirst[] = {464, 467, 469, 472, 474, 475, 477};
    bool sceneFirst = false;
    for (int32_t bank : kSceneFirst) sceneFirst = sceneFirst || claim.bank == bank;
    if (claim.bank != 470) return sceneFirst ? claim.number + 2 : claim.number;
    // Bank 470's neon light motions come before its objects from 1 on.
    const bool shifted = claim.number >= SAMPLE_HONGKONG_FIRST_OBJECTS;
    // With the light motions at items 3 to 9 the shift is 2 + 7 = 9, so object 72 is item 81.
    // Object 0 stays at item 2, right before the motions.
    return claim.number + 2 + (shifted ? SAMPLE_SIGN_LOOP_LAST - SAMPLE_SIGN_LOOP_FIRST + 1 : 0);
}

// Compares items and not numbers, and ignores the kind: in bank 474 an object 99 would be item 101
// and so collide with motion 101. An empty result means that no item is claimed twice.
std::vector<std::pair<size_t, size_t>> SampleStageClaimCollisions(const std::vector<SampleStageClaim>& claims) {
    std::vector<std::pair<size_t, size_t>> out;
    // Starting j after i gives each pair once, smaller index first, and never pairs a claim with
    // itself. Three claims on one item give three pairs.
    for (size_t i = 0; i < claims.size(); ++i)
        for (size_t j = i + 1; j < claims.size(); ++j)
            if (claims[i].bank == claims[j].bank && SampleStageClaimItem(claims[i]) == SampleStageClaimItem(claims[j]))
                out.emplace_back(i, j);
    return out;
}
