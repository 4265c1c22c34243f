// Where a point lies: the factory's sections, the stage's sides and the
// light areas.
#include <cfloat>
#include <cmath>

#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/sign_part/gim_sign_part.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"

namespace {

// The values are row numbers in kRefs of GetArea, so the two must change together.
enum FactoryMode { kModePlain = 0, kModeShort = 1, kModeAlt = 2, kModeVersus = 3 };

int32_t FactoryModeNow() {
    if (BGIsStoryPlay() == 0) return kModeVersus;
    switch (GetSceneNo()) {
        case 38:
        case 39:
        case 61:
        case 83:
        case 105:
            return kModeAlt;
        case 17:
        case 60:
        case 127:
            return kModeShort;
        default:
            return kModePlain;
    }
}

}  // namespace

int32_t TBGCtrl::FactoryMode() const { return FactoryModeNow(); }

// Finds the factory section around a point by walking the mode's reference parts. Each part's z is
// moved back by its counter times the period, and the point must lie less than 250 from it. In
// versus play part 0 stands at 500; with counter 0 at 2 the centre is 500 - 4000 = -3500, so a z
// of -3400 returns code 0. A point exactly on a border between two sections returns -1.
int32_t TBGCtrl::GetArea(const QvVector4* p) {
    const TBGCtrl* c = GetInstance();
    if (c == nullptr || p == nullptr || c->m_stage != BG_STAGE_FACTORY) return -1;
    const int32_t mode = c->FactoryMode();
    if (mode == kModePlain) return -1;
    struct Reference {
        int32_t part;
        int32_t counter;
        int32_t code;
    };
    // Columns are part index, section counter and returned code. The indices count into the
    // scene's part list, so reordering kFactory, kFactoryShort or kFactoryAlt breaks them.
    static const Reference kRefs[4][4] = {
        {},
        {{0, 0, 2}, {2, 1, 1}, {5, 2, 2}, {-1, 0, -1}},
        {{0, 0, 3}, {2, 1, 2}, {4, 2, 3}, {6, 3, 2}},
        {{0, 0, 0}, {2, 1, 1}, {5, 2, 2}, {7, 3, 3}},
    };
    const float period = mode == kModeShort ? 1500.0f : 2000.0f;
    const BGPartRecord* parts = c->GetParts();
    const int32_t count = BGTable::CountParts(parts);
    for (const Reference& r : kRefs[mode]) {
        if (r.part < 0 || r.part >= count) continue;
        const float ref = parts[r.part].position[2] - float(c->m_section[r.counter]) * period;
        if (ref - 250.0f < p->z && p->z < ref + 250.0f) return r.code;
    }
    return -1;
}

// Renumbers GetArea's codes by mode: code 2 becomes 3 in both kModeAlt and versus play, but code 3
// becomes 2 in the first and 0 in the second.
int32_t TBGCtrl::GetAreaOf(const QvVector4* p) {
    const int32_t code = GetArea(p);
    if (code < 0) return -1;
    if (BGIsStoryPlay() != 0) {
        switch (FactoryModeNow()) {
            case kModeShort:
                return code == 1 ? 2 : -1;
            case kModeAlt:
                return code == 3 ? 2 : code == 2 ? 3 : -1;
            default:
                break;
        }
    }
    static const int32_t kAreas[4] = {1, 2, 3, 0};
    return code <= 3 ? kAreas[code] : -1;
}

int32_t TBGCtrl::ClassifyPoint(const QvVector4* p) {
    const TBGCtrl* c = GetInstance();
    if (c == nullptr || p == nullptr) return 0;
    switch (c->m_stage) {
        case 4:
            return p->z >= 0.0f ? 4 : 5;
        case 5:
        case BG_STAGE_SHIP:
            return p->x >= 0.0f ? 4 : 5;
        case BG_STAGE_FACTORY: {
            const int32_t code = GetArea(p);
            // A point outside the sections has code -1 and shares result 3 with codes 0 and 1.
            return code == 2 ? 4 : code == 3 ? 5 : 3;
        }
        default:
            return 3;
    }
}

// Result 7 stands for no area. On stage 1 a point with x below 137 and z outside 0 to 90 gives 6
// at once; otherwise the light code comes from a sign part less than 20 away.
int32_t TBGCtrl::ClassifyArea(const QvVector4* p) {
    const TBGCtrl* c = GetInstance();
    if (c == nullptr || p == nullptr) return 0;
    if (c->m_stage == BG_STAGE_FACTORY) {
        const int32_t code = GetArea(p);
        if (code < 0) return 7;
        return code <= 1 ? 0 : code == 2 ? 1 : 2;
    }
    if (c->m_stage != 1) return 7;
    if (p->x < 137.0f && (p->z < 0.0f || p->z > 90.0f)) return 6;
    const int32_t count = GimMgrGetCount();
    if (count <= 0) return 7;
    float nearest = FLT_MAX;
    const CGimSignPart* chosen = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const CGimBase* g = GimMgrGetAt(i);
        if (g == nullptr || g->GetType() != GIM_TYPE_SIGN_PART) continue;
        const QvVector4* q = g->GetPosition();
        const float dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d >= 20.0f || d >= nearest) continue;
        nearest = d;
        const CGimSignPart* sign = dynamic_cast<const CGimSignPart*>(g);
        if (sign != nullptr && sign->GetLightCode() != 7) chosen = sign;
    }
    return chosen != nullptr ? chosen->GetLightCode() : 7;
}
