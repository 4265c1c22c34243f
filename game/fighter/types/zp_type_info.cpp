// The ten types' static data and the factory.
#include "game/fighter/types/zp_type_info.h"

#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/types/zp_types.h"
#include "game/fighter/zp/zp_common_motions.h"

namespace {

// Expands a compact table, one row per type, into the full ZpTypeInfo records that fighters are
// built from, and creates the fighter class for a type number. Each row gives banks, faces, cue
// sheet, weapon and part objects; the helpers add what all types share, mainly the ZpSkeleton
// maps. All ten records are built together on the first ZpTypeGetInfo call and stay in place
// afterwards, so pointers into them can be kept. The row order, the factory's cases and the type
// bits in kOwners must agree.
constexpr int32_t kTypeCount = 10;
constexpr int32_t kGunNode = ZpSkeleton::kRightHand;

struct ZpTypeRow {
    const char* code;
    // Follows the digits in the code, not the row index: row 7 is zp09 with 9, and row 9 is zp08
    // with 8.
    int32_t codeNumber;
    int32_t modelA, modelB, motionBank;
    bool faceA, faceB;
    int32_t cueSheet, weaponKind;
    // The variants may carry different objects but share the node.
    int32_t objectA, objectB, node;
    int32_t secondObject, secondNode;  // the second part: type 4's other gun, type 7's display part
};

// Factory type order.
constexpr ZpTypeRow kTypeRows[kTypeCount] = {
    {"zp01", 1, 107, 109, 106, true, true, 10, 0, 3, 3, kGunNode, -1, -1},
    {"zp02", 2, 112, 114, 111, true, true, 11, 0, 6, 6, kGunNode, -1, -1},
    {"zp03", 3, 118, 120, 116, true, true, 12, 2, 4, 3, kGunNode, -1, -1},
    {"zp04", 4, 124, 126, 122, true, true, 13, 1, 4, 4, 48, -1, -1},
    {"zp05", 5, 129, 131, 128, true, true, 14, 3, 6, 6, 71, 6, 54},
    {"zp06", 6, 135, 137, 133, true, true, 15, 0, 10, 3, kGunNode, -1, -1},
    {"zp07", 7, 140, 142, 139, true, false, 16, 4, 5, 5, 71, -1, -1},
    {"zp09", 9, 150, 152, 148, true, true, 18, 5, 4, 4, kGunNode, 7, ZpSkeleton::kLeftHand},
    {"zp12", 12, 156, 158, 154, false, false, 11, 0, 5, 5, kGunNode, -1, -1},
    {"zp08", 8, 144, 146, 143, false, false, 17, 0, 4, 4, kGunNode, -1, -1},
};

// Model bank layout of every type: part models 0..2, the second extra model
// 5, the shadow caster 6; its morph bank: faces 0..2, morph targets 10..12.
MotionSetupRecord ZpSetupRow(int32_t modelBank, bool face) {
    // Zeroed first, so any field not set below stays 0.
    MotionSetupRecord s = {};
    for (int32_t i = 0; i < 3; ++i) s.parts[i] = {modelBank, i};
    s.rootNode = ZpSkeleton::kRoot;
    s.headingNode = ZpSkeleton::kHeading;
    s.headingCounterNode = ZpSkeleton::kWaist;
    s.variantFirst = ZpSkeleton::kVariantFirst;
    // One past the last variant node, so the range is 46 to 51.
    s.variantEnd = ZpSkeleton::kNodeCount;
    s.shadowCaster = {modelBank, 6};
    s.secondExtra = {modelBank, 5};
    s.sharedSkeleton = {modelBank, 0};
    s.nodeMap = ZpSkeleton::kNodeMap;
    s.nodeMapCount = ZpSkeleton::kNodeCount;
    // -1 marks a model without a face; its face and morph items below are then {0, 0}.
    s.faceNode = face ? ZpSkeleton::kFaceNode : -1;
    for (int32_t i = 0; i < 3; ++i) {
        s.faces[i] = face ? MotionItemRef{modelBank + 1, i} : MotionItemRef{0, 0};
        s.morphTargets[i] = face ? MotionItemRef{modelBank + 1, 10 + i} : MotionItemRef{0, 0};
    }
    return s;
}

// Hit-shape data in the motion bank, after its motions: one item per part.
CZp::TypeTable ZpTableOf(int32_t motionBank) {
    CZp::TypeTable t = {};
    t.words[3] = motionBank;
    // The hit shapes sit directly behind the common motions, so a change of kCount moves them, and
    // the bank data must move with it.
    for (int32_t part = 0; part < 3; ++part) t.words[4 + part] = ZpCommonMotion::kCount + part;
    // Fills words 7 to 21, one node per body part; a larger kBodyParts would need a longer words
    // array.
    for (int32_t part = 0; part < ZpSkeleton::kBodyParts; ++part) t.words[7 + part] = ZpSkeleton::kPartNodes[part];
    t.bodyParts = ZpSkeleton::kNodeParts;
    t.bodyPartCount = ZpSkeleton::kNodeCount;
    t.typeList = ZpSkeleton::kUpperBody;
    t.typeListCount = ZpSkeleton::kUpperBodyCount;
    return t;
}

void ZpPartModel(CZpPartRecord* record, int32_t bank, int32_t object, int32_t node) {
    *record = CZpPartRecord{bank, object, node, {0, 0, 0}, {0, 0, 0}, 0};
}

ZpTypeInfo ZpInfoOf(int32_t type) {
    // Reads the row unchecked, so the type must be below kTypeCount, as the loop in ZpTypeInfos
    // ensures.
    const ZpTypeRow& row = kTypeRows[type];
    ZpTypeInfo info = {};
    info.type = type;
    info.code = row.code;
    info.codeNumber = row.codeNumber;
    info.modelBanks[0] = row.modelA;
    info.modelBanks[1] = row.modelB;
    info.motionBank = row.motionBank;
    info.hasFace[0] = row.faceA;
    info.hasFace[1] = row.faceB;
    info.cueSheet = row.cueSheet;
    info.weaponKind = row.weaponKind;
    info.setups[0] = ZpSetupRow(row.modelA, row.faceA);
    info.setups[1] = ZpSetupRow(row.modelB, row.faceB);
    info.table = ZpTableOf(row.motionBank);
    info.banks[0] = row.motionBank;
    info.banks[1] = MotionBank::kCommon;
    // The same for all types. Nodes 47 to 51 appear once each, the face node 46 does not, and
    // entry 0 also serves indexes out of range in GetVariantNode.
    const int32_t variantNodes[15] = {51, -1, 47, 48, -1, -1, -1, -1, -1, 49, -1, 50, -1, -1, -1};
    for (int32_t i = 0; i < 15; ++i) info.variantNodes[i] = variantNodes[i];
    for (int32_t v = 0; v < 2; ++v) {
        const int32_t bank = v == 0 ? row.modelA : row.modelB;
        ZpPartModel(&info.partModels[v][0], bank, v == 0 ? row.objectA : row.objectB, row.node);
        // Only types 4 and 7 have a second part; for the others this record stays zeroed.
        if (row.secondNode >= 0) ZpPartModel(&info.partModels[v][1], bank, row.secondObject, row.secondNode);
    }
    return info;
}

struct ZpTypeInfos {
    ZpTypeInfo infos[kTypeCount];
    ZpTypeInfos() {
        for (int32_t t = 0; t < kTypeCount; ++t) infos[t] = ZpInfoOf(t);
    }
};

}  // namespace

const ZpTypeInfo* ZpTypeGetInfo(int32_t type) {
    // A local static is built on first use, so code running during static initialisation can call
    // this too.
    static const ZpTypeInfos kInfos;
    return type >= 0 && type < kTypeCount ? &kInfos.infos[type] : nullptr;
}

CharaTypeBanks ZpTypeGetBanks(int32_t type) {
    const ZpTypeInfo* info = ZpTypeGetInfo(type);
    // The count must match the entries ZpInfoOf fills in banks: the motion bank and the common
    // bank. An unknown type gets no banks and a null pointer.
    return info != nullptr ? CharaTypeBanks{2, info->banks} : CharaTypeBanks{0, nullptr};
}

// Class names follow the code numbers, so type 7 makes CZp09, 8 makes CZp12 and 9 makes CZp08. An
// unknown type returns null before any constructor can read its missing info.
CZp* ZpTypeCreate(int32_t type, MlTask* parent, const CZp::CreateParam& param) {
    switch (type) {
        case 0: return new CZp01(parent, param);
        case 1: return new CZp02(parent, param);
        case 2: return new CZp03(parent, param);
        case 3: return new CZp04(parent, param);
        case 4: return new CZp05(parent, param);
        case 5: return new CZp06(parent, param);
        case 6: return new CZp07(parent, param);
        case 7: return new CZp09(parent, param);
        case 8: return new CZp12(parent, param);
        case 9: return new CZp08(parent, param);
        default: return nullptr;
    }
}
