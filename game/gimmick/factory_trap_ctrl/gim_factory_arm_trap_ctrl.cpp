// The factory's arm-trap controller.
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "framework/memory/heap.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/gimmick/factory_arm/gim_factory_slide_arm.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "game/gimmick/factory_trap_ctrl/gim_trap_tables.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_random.h"

namespace {

// Keeps a rolling window of stretches, each a row of machine slots, and refills the oldest row as
// the player advances. Main waits for the bank, fills the newest row once the player stands in an
// area, and later calls Shift when both the area and the distance have changed enough. Shift
// empties the oldest row, moves it to the end and hands it to Fill, which picks arms or burners by
// mode. All of them place their machines relative to m_SectionOrigin, which Fill moves on by one
// stretch afterwards, so the order of fills decides where machines stand.
constexpr uint32_t kParamBytes = 4;
constexpr int32_t kBurnerDamage = 40;

}  // namespace

CGimFactoryArmTrapCtrl::CGimFactoryArmTrapCtrl(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_ARM_TRAP_CTRL;
    m_bank = GIM_FACTORY_BANK;
    // Exactly one or two nodes are accepted; with none, or with three or more, the placement is
    // cleared.
    const bool one = GetNode(0) != nullptr && GetNode(1) == nullptr;
    const bool two = GetNode(1) != nullptr && GetNode(2) == nullptr;
    if (one || two) TakePlacement();
    if (two) m_TrapParam = TakeRecord(1, kParamBytes);
    m_TrapMode = GimRecordWord(m_TrapParam, 0);
    if (!one && !two) m_placement = nullptr;
    m_pos = {GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR), GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 4),
             GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 8), GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 12)};
    m_areaPoint = m_pos;
    m_rotX = m_rotY = m_rotZ = 0;
    m_alive = 0;
    m_SectionCount = m_TrapMode == 3 ? 4 : 2;
    m_SectionSlots = static_cast<CGimBase**>(PlHeapAlloc(uint32_t(m_SectionCount * kSlots) * sizeof(CGimBase*), 0));
    m_Sections = static_cast<CGimBase***>(PlHeapAlloc(uint32_t(m_SectionCount) * sizeof(CGimBase**), 0));
    if (m_SectionSlots == nullptr || m_Sections == nullptr) {
        // Without its slots the controller makes nothing.
        PlHeapFree(m_SectionSlots, 0);
        PlHeapFree(m_Sections, 0);
        m_SectionSlots = nullptr;
        m_Sections = nullptr;
        m_SectionCount = 0;
        return;
    }
    for (int32_t i = 0; i < m_SectionCount * kSlots; ++i) m_SectionSlots[i] = nullptr;
    // The rows are pointers into one block: with two stretches, row 1 starts at slot 20. Shift
    // reorders only these pointers.
    for (int32_t k = 0; k < m_SectionCount; ++k) m_Sections[k] = m_SectionSlots + k * kSlots;
}

CGimFactoryArmTrapCtrl::~CGimFactoryArmTrapCtrl() {
    PlHeapFree(m_SectionSlots, 0);
    PlHeapFree(m_Sections, 0);
    m_SectionSlots = nullptr;
    m_Sections = nullptr;
}

CGimBase* CGimFactoryArmTrapCtrl::GetSlot(int32_t k, int32_t i) const {
    // After a failed allocation the count is 0, so every k is refused before the null m_Sections
    // is read.
    if (k < 0 || k >= m_SectionCount || i < 0 || i >= kSlots) return nullptr;
    return m_Sections[k][i];
}

void CGimFactoryArmTrapCtrl::Main() {
    if (m_TrapState == 0) {
        if (!AwaitBank(GIM_FACTORY_BANK)) return;
        m_ready = 1;
        m_TrapState = 1;
    }
    // Without this the first fill would index row -1 after a failed allocation.
    if (m_SectionCount == 0) return;
    QvVector4 player;
    if (!GimFactory::PlayerPosition(&player)) return;
    if (m_TrapState == 1) {
        const int32_t area = TBGCtrl::GetArea(&player);
        // The state stays 1, so the first fill is tried again next frame.
        if (area == -1) return;
        m_CurArea = area;
        // The origin starts at 0, so the first stretch is filled at z -500 and Fill leaves -1000
        // for the next one. The older rows stay empty until shifts reach them.
        m_SectionOrigin.z += kAreaStep;
        Fill(m_Sections[m_SectionCount - 1], TBGCtrl::GetAreaOf(&player));
        m_TrapState = 2;
        return;
    }
    const float dx = player.x - m_LastShiftPos.x, dy = player.y - m_LastShiftPos.y, dz = player.z - m_LastShiftPos.z;
    // Both tests must hold, so stepping back and forth over an area border does not keep replacing
    // machines. The first distance is measured from the stage origin, where m_LastShiftPos starts.
    if (TBGCtrl::GetArea(&player) != m_CurArea && std::sqrt(dx * dx + dy * dy + dz * dz) > kShiftDistance) {
        Shift(&player);
        m_LastShiftPos = player;
    }
}

void CGimFactoryArmTrapCtrl::Drop(CGimBase** slot) {
    if (*slot != nullptr) (*slot)->Kill();
    *slot = nullptr;
}

void CGimFactoryArmTrapCtrl::Shift(const QvVector4* player) {
    CGimBase** oldest = m_Sections[0];
    // The row must be emptied before it is reused as the newest. With four rows, A B C D becomes B
    // C D A, and A is then filled.
    for (int32_t i = 0; i < kSlots; ++i) Drop(&oldest[i]);
    for (int32_t k = 0; k + 1 < m_SectionCount; ++k) m_Sections[k] = m_Sections[k + 1];
    m_Sections[m_SectionCount - 1] = oldest;
    ++m_ShiftCount;
    if (player == nullptr) {
        m_CurArea = 2;
        Fill(oldest, 2);
        return;
    }
    m_CurArea = TBGCtrl::GetArea(player);
    Fill(oldest, TBGCtrl::GetAreaOf(player));
}

void CGimFactoryArmTrapCtrl::Fill(CGimBase** slots, int32_t area) {
    // Returns before the origin moves, so the next fill uses the same place.
    if (area < 0) return;
    switch (m_TrapMode) {
        case 0:
            FillArms(slots, area, false);
            break;
        case 1:
            FillArms(slots, area, true);
            break;
        case 2:
        case 3:
            // In other areas the burner modes leave the row empty, yet the origin below still
            // advances, which keeps later stretches in line.
            if (area == 2 || area == 3) FillBurners(slots, area, m_TrapMode == 2);
            break;
        default:
            break;
    }
    m_SectionOrigin.z += kAreaStep;
}

void CGimFactoryArmTrapCtrl::FillArms(CGimBase** slots, int32_t area, bool slide) {
    const GimTrapRankRow& row = GimTrapTables::Rank(GimRankRow());
    qvRandomInt(1);
    const int32_t n = GimRankPairInt(slide ? row.slideCount : row.armCount);
    const int32_t count = slide ? GIM_TRAP_SLIDE_SLOTS : GIM_TRAP_ARM_SLOTS;
    // Sized for the larger set of 12; sliding arms use only the first 3 entries.
    int32_t candidates[GIM_TRAP_ARM_SLOTS];
    for (int32_t i = 0; i < count; ++i) candidates[i] = i;
    auto position = [&](int32_t slot) {
        const QvVector4& p = slide ? GimTrapTables::SlideSlot(area, slot) : GimTrapTables::ArmSlot(area, slot);
        return QvVector4{p.x + m_SectionOrigin.x, p.y + m_SectionOrigin.y, p.z + m_SectionOrigin.z,
                         p.w + m_SectionOrigin.w};
    };
    auto armRecord = [&](int32_t slot, int32_t loadKind) {
        GimArmRecord r{position(slot), GIM_FACTORY_BANK, GimTrapTables::ArmModel(area), GimTrapTables::ArmMotion(area),
                       0.0f, loadKind, 0, 0};
        r.radius = float(GimRankPairInt(row.radius));
        if (loadKind != GIM_ARM_LOAD_NONE) {
            r.loadHp = GimRankPairInt(row.drumHp);
            r.blastDamage = GimRankPairInt(row.blastDamage);
        }
        return r;
    };
    int32_t m = count;
    for (int32_t made = 0; made < n && m > 0; ++made) {
        // Draws slots without repeats, from the first m candidates only. The loop also ends when
        // none are left, so a count above the number of slots does no harm.
        const int32_t j = int32_t(qvRandomInt(uint32_t(m)));
        const int32_t slot = candidates[j];
        Drop(&slots[slot]);
        const GimArmRecord arm = armRecord(slot, GimTrapTables::LoadKind(slot));
        if (slide) {
            GimSlideArmRecord s{arm, arm.pos, 0.0f, 0.0f};
            // Only x differs from the start position. The section origin's x is not added, but it
            // stays 0 because only z is ever stepped.
            s.target.x = GimTrapTables::SlideTargetX(int32_t(qvRandomInt(2)));
            s.frames = GimRankPairFloat(row.slideFrames);
            s.slideRadius = GimRankPairFloat(row.slideRadius);
            slots[slot] = new CGimFactorySlideArm(this, s);
        } else {
            slots[slot] = new CGimFactoryArm(this, arm);
        }
        // The last candidate fills the gap: from 0 1 2, drawing index 0 leaves 2 1 with m at 2.
        candidates[j] = candidates[m - 1];
        --m;
    }
    // Sliding arms leave the undrawn slots empty; in the other mode these get arms without a load.
    if (slide) return;
    for (int32_t slot = 0; slot < GIM_TRAP_ARM_SLOTS; ++slot)
        if (slots[slot] == nullptr) slots[slot] = new CGimFactoryArm(this, armRecord(slot, GIM_ARM_LOAD_NONE));
}

void CGimFactoryArmTrapCtrl::FillBurners(CGimBase** slots, int32_t area, bool flame) {
    // Mode 2 draws its kind pattern; mode 3 makes one draw of nothing.
    int32_t pattern = 0;
    if (flame) pattern = int32_t(qvRandomInt(2));
    else qvRandomInt(1);
    for (int32_t slot = 0; slot < GIM_TRAP_BURNER_SLOTS; ++slot) {
        const int32_t kind = flame ? GimTrapTables::BurnerPattern(pattern, slot) : 2;
        const GimTrapBurnerKind& k = GimTrapTables::BurnerKind(kind);
        const GimTrapBurnerSlot& s = GimTrapTables::BurnerSlot(slot);
        GimBurnerRecord r{};
        r.pos = {s.pos.x + m_SectionOrigin.x, s.pos.y + m_SectionOrigin.y, s.pos.z + m_SectionOrigin.z,
                 s.pos.w + m_SectionOrigin.w};
        // A full turn is 65536 units, so 180 degrees becomes 32768. Multiplying first keeps the
        // integer division exact here.
        r.yaw = s.yawDegrees * 65536 / 360;
        r.bank = GIM_FACTORY_BANK;
        r.model = k.model[area == 3 ? 1 : 0];
        r.motion = k.motion;
        r.loop = k.loop;
        r.flameItem = flame ? 0 : -1;
        r.flameStart = 0.0f;
        // Without flame the kind is always 2, which gives 300; the patterns hold only kinds 0 and
        // 1, giving 150 and 130.
        r.radius = kind == 0 ? 150.0f : kind == 1 ? 130.0f : flame ? 130.0f : 300.0f;
        r.warnDelay = -1.0f;
        r.warnTime = 0.0f;
        // Only the first flaming burner this controller makes gets a warning, as the count is
        // never reset. That is slot 0, which is kind 0 in both patterns, so the delay is 140
        // frames and the time 100.
        if (flame && m_BurnerCount == 0) {
            r.warnDelay = kind == 0 ? 140.0f : 50.0f;
            r.warnTime = kind == 0 ? 100.0f : 30.0f;
        }
        r.damage = kBurnerDamage;
        Drop(&slots[slot]);
        slots[slot] = new CGimFactoryBurnerArm(this, r);
        if (flame) ++m_BurnerCount;
    }
}
