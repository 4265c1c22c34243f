/*
 * Draws two rows of repeated icons with just two players, one for each row. Main waits one call,
 * then gathers the scenes and texture lists and sets up both players, and afterwards evaluates
 * them every frame. Draw reuses each player for its whole row, moving the matrix between draws, so
 * all icons in a row show the same frame.
 */
#include "game/sprite/mission/tc_spr_mission_icons.h"

#include "board/backup/backup_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/mission/mission_spr_bank.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr int32_t kIconSceneA = 7, kIconSceneB = 10, kIconTexList = 30, kIconTexture = 37;
// The rows' start point.
constexpr float kIconStart[4] = {64.0f, 201.0f, 3000.0f, 1.0f};

}  // namespace

TCSprMissionIcons::TCSprMissionIcons(MlTask* parent, const float placement[4], const int32_t record[3])
    : TCSpr(parent), m_mode(record[0]), m_countA(record[1]), m_countB(record[2]) {
    SetPlacement(placement);
    m_bank = SPR_MISSION_BANK;
}

TCSprMissionIcons::~TCSprMissionIcons() {
    delete m_texListB;
    m_texListB = nullptr;
    delete m_sceneB;
    m_sceneB = nullptr;
}

void TCSprMissionIcons::Main() {
    if (m_step == 0) {
        m_step = 1;
        return;
    }
    if (m_step == 1) {
        // In other modes no scene is made here, so the task stays in step 1 and Draw returns
        // early.
        if (m_mode == 0) {
            if (m_scene == nullptr) m_scene = SprNewSceneFromBank(m_bank, kIconSceneA);
            if (m_sceneB == nullptr) m_sceneB = SprNewSceneFromBank(m_bank, kIconSceneB);
        }
        // The null checks let a later call fetch only what is still lacking, without replacing
        // items already made.
        if (m_texList == nullptr) m_texList = SprTaskNewTexList(m_bank, kIconTexList, kIconTexture);
        if (m_texListB == nullptr) m_texListB = SprTaskNewTexList(m_bank, kIconTexList, kIconTexture);
        if (m_scene == nullptr || m_sceneB == nullptr || m_texList == nullptr || m_texListB == nullptr) return;
        m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        // Row B takes its priority from a z 100 greater than the task's own.
        m_playerB.Setup(m_texListB, m_sceneB, true, 1.0f, SprTaskPriority(m_position[2] + 100.0f));
        m_playerB.SetFrame(0.0f);
        m_step = 2;
        return;
    }
    m_player.Evaluate(false);
    m_playerB.Evaluate(false);
}

void TCSprMissionIcons::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr || m_sceneB == nullptr) return;
    const float s = CBackupMgr::IsNarrowScreen() != 0 ? 0.5f : 1.0f;
    // A narrow screen halves positions and pitch alike: the start point becomes 32, 100.5 and the
    // icons stand 30 apart instead of 60.
    const float pitch = 60.0f * s;
    QvMatrix m;
    qvMtxIdentity(&m);
    qvMtxTranslateXYZ(&m, &m, m_position[0] * s, m_position[1] * s, m_position[2] * s);
    qvMtxTranslateXYZ(&m, &m, kIconStart[0] * s, kIconStart[1] * s, kIconStart[2] * s);
    // Copied before row A moves m, so both rows begin at the same point.
    QvMatrix n = m;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (int32_t i = 0; i < m_countA; ++i) {
        m_player.Draw(&m);
        // The moves add up: on a wide screen, three icons stand at 64, 124 and 184 plus the task's
        // x.
        qvMtxTranslateXYZ(&m, &m, pitch, 0.0f, 0.0f);
    }
    for (int32_t i = 0; i < m_countB; ++i) {
        m_playerB.Draw(&n);
        qvMtxTranslateXYZ(&n, &n, pitch, 0.0f, 0.0f);
    }
}
