// The wall with windows.
#include "game/gimmick/wall_window/gim_wall_window.h"

#include <cstdint>
#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Builds a wall of up to 37 panes that are drawn, hit and broken one by one. The constructor takes
// the records and SetUp picks hit points, offsets and tables; m_window stays null if that fails,
// which keeps Main idle. Main then loads the models, a frame later the colliders, and after that
// runs RunPane on the panes in ascending order: move the colliders, take damage, test for a break,
// start the debris. Draw writes the pane matrices from which RunPane takes the collider rotation.
constexpr uint32_t kWallWindowBytes = 8;
constexpr int32_t kWallHongKongBank = 470;
constexpr int32_t kWallDesertBank = 467;
constexpr int32_t kWallCommonBank = 466;
constexpr int32_t kWallPaneHitEffect = 13;
constexpr int32_t kWallSmallBreakEffect = 6;
constexpr int32_t kWallSixPaneStageKind = 2;
constexpr int32_t kWallLightSet = 3;
constexpr int32_t kWallHideType = 2;

float WallFloatOf(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// Hit points less the damage truncated toward zero, kept inside the word.
int32_t WallWornDown(int32_t hp, float damage) {
    // A NaN damage leaves the hit points alone; it would pass through both range tests below and
    // reach the integer cast.
    if (!(damage == damage)) return hp;
    // The clamp to 4.0e9 keeps the cast within int64_t, and the double holds the difference
    // without overflow. 3 hit points less a damage of 1.9 leave 2; a damage of 0.9 takes nothing.
    const double left = double(hp) - double(int64_t(damage > 4.0e9f ? 4.0e9f : damage < -4.0e9f ? -4.0e9f : damage));
    return left < double(INT32_MIN) ? INT32_MIN : left > double(INT32_MAX) ? INT32_MAX : int32_t(left);
}

void WallPutPoint(uint8_t* record, uint32_t offset, const QvVector4& p) {
    if (record != nullptr) std::memcpy(record + offset, &p, sizeof p);
}

void WallPaneMatrix(QvMatrix* out, const QvVector4& at, int32_t x, int32_t y, int32_t z) {
    qvMtxTranslateXYZ(out, &kQvMtxIdentity, at.x, at.y, at.z);
    qvMtxRotateZYXSelf(out, QvAngle(x), QvAngle(y), QvAngle(z));
}

// The panes a breaking window pane takes with it (-1: none).
void WallLinkedPanes(int32_t pane, int32_t out[2]) {
    // The links are not followed further, so pane 10 names both 21 and 22 although 21 alone takes
    // 22. Linked numbers are higher than their pane's, so RunPane reaches them later in the same
    // frame.
    out[0] = out[1] = -1;
    switch (pane) {
    case 3: out[0] = 23; out[1] = 24; return;
    case 10: out[0] = 21; out[1] = 22; return;
    case 17: out[0] = 25; out[1] = 26; return;
    case 21: case 23: case 25: case 29: case 31: out[0] = pane + 1; return;
    default: return;
    }
}

}  // namespace

CGimWallWindow::CGimWallWindow(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(parent, root, record) {
    m_type = GIM_TYPE_WALL_WINDOW;
    m_hideType = kWallHideType;
    m_lightPass = 0;
    // RunPane reads matrix before the first Draw has filled it, so it must start as a valid
    // rotation.
    for (Pane& p : m_pane) {
        qvMtxIdentity(&p.matrix);
        qvMtxIdentity(&p.breakMatrix);
    }
    const uint8_t* window = TakeRecord(2, kWallWindowBytes);
    if (TakePlacement() == 0) return;
    if (TakeHideRecord() == 0 || window == nullptr || !SetUp(window)) BecomeInert();
}

CGimWallWindow::~CGimWallWindow() {
    // The intact models were made for this wall by DataBank_NewObject, so they are released here;
    // brokenObject comes from DataBank_GetObject and is left alone.
    for (Pane& p : m_pane) {
        if (p.object != nullptr) p.object->Release();
        p.object = nullptr;
    }
    ReleasePanes();
}

bool CGimWallWindow::SetUp(const uint8_t* window) {
    m_variant = GimRecordWord(window, 4);
    if (m_variant < 0 || m_variant > 2) {
        PlErrorPrintf("CGimWallWindow: variant %d refused", m_variant);
        return false;
    }
    m_bank = m_variant == 2 ? kWallDesertBank : kWallHongKongBank;
    WallPutPoint(m_placement, GIM_PLACEMENT_ANCHOR, m_pos);
    WallPutPoint(m_hideRec, GIM_HIDE_BASE_POINT, m_pos);
    WallPutPoint(m_hideRec, GIM_HIDE_HIDE_POINT, m_pos);
    const int32_t hitPoints = GimRecordWord(window, 0);
    for (Pane& p : m_pane) p.hitPoints = hitPoints;
    if (m_variant != 2) {
        const float side = m_variant == 0 ? 1.0f : -1.0f;
        // The linked pairs override the record's hit points: at a damage of 1 a shot, the odd pane
        // takes two shots and the even one takes one.
        for (int32_t i : {21, 23, 25}) m_pane[i].hitPoints = 2;
        for (int32_t i : {22, 24, 26}) m_pane[i].hitPoints = 1;
        // Variant 1 mirrors variant 0: panes 23 and 24 sit at -30 in variant 0 and at +30 in
        // variant 1, while 21 and 22 stay at 0.
        m_pane[23].xOffset = m_pane[24].xOffset = -30.0f * side;
        m_pane[25].xOffset = m_pane[26].xOffset = 30.0f * side;
    }
    ChooseTables();
    // Set last, since Main takes a non-null m_window as the sign that the set-up succeeded.
    m_window = window;
    return true;
}

void CGimWallWindow::ChooseTables() {
    GimWallTableSet normal = GimWallTableSet::Standard;
    if (TBGCtrl::GetStageNo() == kWallSixPaneStageKind) {
        const int32_t scene = GetSceneNo();
        if (GimMgrGetPlayerStatusByte(2) == 0 && (scene == 12 || scene == 100))
            normal = GimWallTableSet::SixPane;
        else
            GimWallLastChoice(&normal);  // standard when no wall chose before
    }
    // Records the stage's choice, not the set this wall ends up with: a variant 1 wall takes
    // Second below but leaves the value of normal for the next wall.
    GimWallSetLastChoice(normal);
    // The desert bank holds only the six panes' models and colliders.
    m_tableSet = m_variant == 1 ? GimWallTableSet::Second : m_variant == 2 ? GimWallTableSet::SixPane : normal;
    m_normal = GimWallGetTables(m_tableSet);
}

const GimWallPaneRow& CGimWallWindow::PaneRow(int32_t i) const { return m_normal.panes[i]; }

QvVector4 CGimWallWindow::PanePos(int32_t i) const {
    // The offset runs along world x whatever the wall's rotation: with the wall at x 100, pane 23
    // of variant 0 stands at 70.
    return {m_pos.x + m_pane[i].xOffset, m_pos.y, m_pos.z, m_pos.w};
}

void CGimWallWindow::Main() {
    if (m_window == nullptr) return;
    if (m_wallState == 0) {
        if (CheckDataReady() != 2) return;
        for (int32_t i = 0; i < PaneCount(); ++i) {
            const int32_t item = m_normal.objects[i].object;
            // A pane gets its own object even where items repeat, as 74 does for panes 21, 23 and
            // 25 of the standard front.
            if (item >= 0) m_pane[i].object = DataBank_NewObject(m_bank, item);
        }
        m_ready = 1;
        m_wallState = 1;
        return;
    }
    if (m_wallState == 1) {
        for (int32_t i = 0; i < PaneCount(); ++i) {
            const int32_t item = PaneRow(i).collider;
            if (item < 0) continue;
            LoadHitCollTo(item, &m_pane[i].hit);
            LoadSightCollTo(item, &m_pane[i].sight, 0);
            LoadBodyCollBTo(item, &m_pane[i].body);
        }
        m_wallState = 2;
        return;
    }
    // Runs all 37 even for variant 2; its panes past the sixth have no colliders and a motion of
    // -1, so no debris starts for them.
    for (int32_t i = 0; i < kPanes; ++i) RunPane(i);
}

void CGimWallWindow::RunPane(int32_t i) {
    Pane& p = m_pane[i];
    const QvVector4 at = PanePos(i);
    QvQuaternion turn;
    qvQuatFromMatrix(&turn, &p.matrix);
    if (p.body != nullptr) {
        p.body->SetPosition(&at);
        p.body->SetRotation(&turn);
    }
    // A contact wears the pane down, never the wall's alive word.
    const int32_t alive = m_alive;
    CheckBodyHitsOf(p.body, &p.hitPoints);
    m_alive = alive;
    if (p.hit != nullptr) {
        CollQuery::SetPosition(p.hit, &at);
        CollQuery::SetRotation(p.hit, &turn);
        TakeShots(i);
    }
    // BreakTest must come first: it marks the pane and its linked ones as broken. intact then lets
    // the break start once, and fixed pieces, with a motion of -1, stay standing even at 0 hit
    // points.
    if (!BreakTest(i) || p.intact == 0 || PaneRow(i).motion < 0) return;
    p.intact = 0;
    StartBreak(i);
    ReleaseHitCollAt(&p.hit);
}

void CGimWallWindow::TakeShots(int32_t i) {
    Pane& p = m_pane[i];
    int32_t count = 0;
    if (CollQuery::GetCount(p.hit, &count) == 0) return;
    for (int32_t j = 0; j < count; ++j) {
        // SpawnEffect reads m_hitPos and m_hitDir, which are overwritten per shot, so both must be
        // stored before it is called.
        CollQuery::GetHitPoint(p.hit, j, &m_hitPos);
        // Each bullet deals its own damage.
        uint32_t word = 0;
        CollQuery::GetHitValue(p.hit, j, &word);
        p.hitPoints = WallWornDown(p.hitPoints, WallFloatOf(word));
        CollQuery::GetHitNormal(p.hit, j, &m_hitDir);
        SpawnEffect(kWallCommonBank, kWallPaneHitEffect);
        if (m_variant != 2) SoundPlaySe(i == 22 || i == 24 || i == 26 ? kCueFrame : kCueGlass);
    }
}

void CGimWallWindow::SpawnEffect(int32_t bank, int32_t number) {
    m_hitEffect = GimEffectRequest{};
    m_hitEffect.position = m_hitPos;
    m_hitEffect.direction = &m_hitDir;
    m_hitEffect.bank = bank;
    m_hitEffect.number = number;
    m_hitEffect.life = -1.0f;
    GimSpawnEffect(this, &m_hitEffect);
}

bool CGimWallWindow::BreakTest(int32_t i) {
    Pane& p = m_pane[i];
    if (p.hitPoints >= 1 || p.broken != 0) return p.broken != 0;
    p.broken = 1;
    if (m_variant == 2) {
        SpawnEffect(kWallDesertBank, kWallSmallBreakEffect);
        return true;
    }
    int32_t linked[2];
    WallLinkedPanes(i, linked);
    for (int32_t n : linked) {
        if (n < 0) continue;
        m_pane[n].broken = 1;
        m_pane[n].hitPoints = 0;
    }
    return true;
}

void CGimWallWindow::StartBreak(int32_t i) {
    Pane& p = m_pane[i];
    const GimWallPaneRow& row = PaneRow(i);
    p.brokenObject = row.broken >= 0 ? DataBank_GetObject(m_bank, row.broken) : nullptr;
    // Without a broken model the pane just disappears, as RunPane has already cleared intact.
    if (p.brokenObject == nullptr) return;
    p.brokenObject->SetMotion(dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, row.motion)));
    // Built from the current position and angles, since matrix still holds the last drawn frame.
    WallPaneMatrix(&p.breakMatrix, PanePos(i), m_rotX, m_rotY, m_rotZ);
    p.debris = {p.brokenObject, &p.breakMatrix, 1, 2.0f};
    new TGimDebrisTask(this, &p.debris, -1);
}

void CGimWallWindow::ReleasePanes() {
    for (Pane& p : m_pane) {
        ReleaseHitCollAt(&p.hit);
        ReleaseBodyCollAt(&p.body);
        ReleaseSightCollAt(&p.sight);
    }
}

void CGimWallWindow::RequestBreak() {
    ReleasePanes();
    CGimHideBase::RequestBreak();
}

void CGimWallWindow::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kWallLightSet, float(m_lightPass), 0.0f, 0.0f);
    const int32_t scene = GetSceneNo();
    // Hides panes 23 and 24 from view alone; RunPane still moves their colliders and takes their
    // shots.
    const bool hidePair =
        GimMgrGetPlayerStatusByte(2) == 0 && (scene == 30 || scene == 75) && GetSceneResultArg() < 0;
    for (int32_t i = 0; i < kPanes; ++i) {
        Pane& p = m_pane[i];
        if ((hidePair && (i == 23 || i == 24)) || p.object == nullptr || p.intact == 0) continue;
        context->PushMatrix();
        WallPaneMatrix(&p.matrix, PanePos(i), m_rotX, m_rotY, m_rotZ);
        context->LoadMatrix(p.matrix.m);
        p.object->Draw();
        context->PopMatrix();
    }
}
