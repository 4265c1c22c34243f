/*
 * Gives sprite tasks their shared loading, building, placing and drawing steps. A subclass sets
 * m_bank, calls LoadBankStep until m_step is 2, then BuildBase, and moves the step on itself.
 * PlaceMatrix turns the position into the matrix that the draw helpers hand to the player. The
 * scene and texture list made on the way belong to the task.
 */
#include "game/sprite/task/tc_spr.h"

#include <cmath>
#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

TCSpr::TCSpr(MlTask* parent, const TCSprInfo* info) : ApTask(parent) {
    if (info != nullptr) {
        m_position[0] = info->x;
        m_position[1] = info->y;
        m_position[2] = info->z;
    }
    // Init leaves the position alone, so the values just copied survive it.
    Init();
}

TCSpr::TCSpr(MlTask* parent) : TCSpr(parent, nullptr) {}

TCSpr::~TCSpr() {
    delete m_texList;
    m_texList = nullptr;
    delete m_scene;
    m_scene = nullptr;
}

void TCSpr::Init() {
    m_visible = 1;
    m_step = 0;
    m_playerWord = 0;
    m_scene = nullptr;
    m_texList = nullptr;
    m_player.SetTimerOn(0);
    m_offset[0] = m_offset[1] = m_offset[2] = 0.0f;
    m_offset[3] = 1.0f;
    m_input = nullptr;
    // The neutral scale, for subclasses that scale by the extra value.
    m_extra = 1.0f;
}

void TCSpr::SetPlacement(float x, float y, float z, uint32_t word) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    m_placementWord = word;
}

void TCSpr::SetPlacement(const float placement[4]) {
    uint32_t word = 0;
    // Copies the bits without converting: 1.0f is kept as 0x3F800000, not as 1.
    std::memcpy(&word, &placement[3], sizeof word);
    SetPlacement(placement[0], placement[1], placement[2], word);
}

void TCSpr::SetOffset(float x, float y, float z, float w) {
    m_offset[0] = x;
    m_offset[1] = y;
    m_offset[2] = z;
    m_offset[3] = w;
}

int32_t TCSpr::GetPriority() const { return SprTaskPriority(m_position[2]); }

void TCSpr::LoadBankStep(const char* requester, bool runJobs) {
    if (m_step == 0) {
        // A bank that is already loaded is not requested again, but the step still takes its
        // frame. Step 2 therefore comes on the second call at the earliest, and step 1 waits as
        // long as the bank needs.
        if (!DataBank_IsReady(m_bank)) {
            DataBank_RequestLoad(requester, m_bank);
            if (runJobs) CJobQue::DoAllJobs();
        }
        m_step = 1;
    } else if (m_step == 1 && DataBank_IsReady(m_bank)) {
        m_step = 2;
    }
}

bool TCSpr::BuildBase(int32_t bank, int32_t sceneItem, int32_t texListItem, int32_t textureItem) {
    // Makes only what is missing, so a call after a partial failure keeps the first object and
    // does not leak it.
    if (m_scene == nullptr) m_scene = SprNewSceneFromBank(bank, sceneItem);
    if (m_texList == nullptr) m_texList = SprTaskNewTexList(bank, texListItem, textureItem);
    return m_scene != nullptr && m_texList != nullptr;
}

QvMatrix TCSpr::PlaceMatrix(bool withOffset) const {
    QvMatrix m;
    qvMtxIdentity(&m);
    qvMtxTranslateXYZ(&m, &m, m_position[0], m_position[1], m_position[2]);
    // Only x, y and z of the offset are used; the fourth value has no effect here.
    if (withOffset) qvMtxTranslateXYZ(&m, &m, m_offset[0], m_offset[1], m_offset[2]);
    return m;
}

void TCSpr::DrawOnSpritePass(CSprPlayer* player, const QvMatrix& matrix) {
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    player->Draw(&matrix);
}

void TCSpr::PlayToEnd() {
    // At the end only the advance stops; evaluation goes on and holds the final pose.
    if (m_player.GetFrame() < float(m_player.GetAnimLength())) m_player.Advance(CFrameTimer::GetStep());
    m_player.Evaluate(false);
}

void TCSpr::DrawAtPosition() {
    DrawOnSpritePass(&m_player, PlaceMatrix(false));
    // DrawOnSpritePass leaves the sprite pass current, so it is switched back here for what draws
    // next.
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

CSprTexList* SprTaskNewTexList(int32_t bank, int32_t texListItem, int32_t textureItem) {
    CSprTexList* list = SprNewTexListFromBank(bank, texListItem);
    if (list != nullptr) list->SetTexture(SprTextureFromBank(bank, textureItem));
    return list;
}

int32_t SprTaskPriority(float z) {
    // Written as a negated range so that NaN, which fails both comparisons, also gives 0;
    // converting such values to an integer would be undefined.
    if (!(z > -2147483648.0f && z < 2147483648.0f)) return 0;
    // 1900.7 gives 1900 and -0.5 gives 0.
    return int32_t(std::trunc(z));
}
