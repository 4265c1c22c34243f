// A piece of the statue.
#include "game/gimmick/statue/gim_statue_part.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/flow/score/score.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/statue/gim_statue.h"
#include "game/gimmick/tableware/gim_tableware.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs one piece of the statue as a child task of it, in three phases held in m_phase. Main first
// waits for the bank and takes model and motion, then loads the colliders, and from then on tests
// contacts and shots every frame. A hit that finds no hit points left goes to Break, which tells
// the statue, spawns the effect and ends in Fall. Pieces other than the core also reach Fall by
// themselves once the statue's hit points are gone. Fall hands the model to a debris task and
// releases the rest, and m_fallen lets that happen a single time.
constexpr GimStatuePieceRow kStatuePieceRows[GIM_STATUE_PIECES] = {
    {94, 409, 198, 1},
    {95, 410, 199, 2},
    {96, 411, 200, 3},
};
constexpr int32_t kStatueCommonBank = 466;
constexpr int32_t kStatueBreakEffect = 5, kStatueFallEffect = 1;
constexpr int32_t kStatueBlastCode = 13;
constexpr int32_t kStatueScoreKind = 24, kStatueScoreCounter = 22, kStatueHomeArea = 1;

}  // namespace

// Does no range check: the caller must pass 0 to GIM_STATUE_PIECES - 1.
const GimStatuePieceRow& GimStatuePieceRowOf(int32_t piece) { return kStatuePieceRows[piece]; }

// An index outside the table becomes 0, so index 3 gives piece 0 and every later row lookup stays
// within kStatuePieceRows. The hit points are copied from the statue here and counted separately
// afterwards.
CGimStatuePart::CGimStatuePart(CGimStatue* statue, int32_t bank, const QvVector4& pos, int32_t rotX, int32_t rotY,
                               int32_t rotZ, int32_t index)
    : CGimBase(statue), m_statue(statue), m_index(index >= 0 && index < GIM_STATUE_PIECES ? index : 0) {
    m_type = GIM_TYPE_STATUE;
    m_bank = bank;
    m_pos = pos;
    m_rotX = rotX;
    m_rotY = rotY;
    m_rotZ = rotZ;
    m_visible = 0;
    m_keepTask = 0;
    m_hp = m_maxHp = statue->GetHp();
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, GIM_STATUE_PIECE_BLAST_DAMAGE);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, statue->GetAreaNo());
}

// Child tasks such as the debris were given pointers to members of this object, so they are
// deleted here while those members still exist.
CGimStatuePart::~CGimStatuePart() {
    ReleaseAll();
    while (MlTask* child = GetFirstChild()) delete child;
    m_model = nullptr;  // the bank's
}

void CGimStatuePart::Main() {
    const GimStatuePieceRow& row = kStatuePieceRows[m_index];
    switch (m_phase) {
    case 0:
        // Any answer but 2 leaves the phase at 0, and the question is asked again on the next
        // call.
        if (CheckDataReady() != 2) return;
        m_model = DataBank_GetObject(m_bank, row.model);
        m_motion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, row.motion));
        if (m_model != nullptr && m_motion != nullptr) m_model->SetMotion(m_motion);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        LoadHitColl(row.collider);
        LoadBodyCollA(row.collider);
        LoadSightColl(row.collider, 0);
        m_phase = 2;
        return;
    default:
        break;
    }
    // Both tests are stored before they are combined; written as one || expression, a contact
    // would skip the gun test.
    const bool contact = CheckBodyHits();
    const bool shot = CheckHits(m_hitColl);
    if (contact || shot) {
        m_state = 1;
        if (m_hp <= 0) Break(contact);
    }
    // The core is left out because it falls through its own Break. State 2 keeps a piece that
    // broke a few lines above from coming here again.
    if (m_index != GIM_STATUE_CORE_PIECE && m_state != 2 && m_statue->GetHp() <= 0) {
        Fall();
        m_state = 2;
    }
    // The pose is rebuilt each frame on background matrix 1, so the piece follows that matrix when
    // it changes.
    GimPoseMatrixOn(&m_matrix, TBGCtrl::GetMatrix(1), m_pos, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    m_visible = 1;
}

// Order matters: the queries on m_hitColl have to come before Fall, which calls ReleaseAll.
void CGimStatuePart::Break(bool contact) {
    const GimStatuePieceRow& row = kStatuePieceRows[m_index];
    m_statue->Crack();
    m_statue->BreakNode(row.node);
    if (m_index == GIM_STATUE_CORE_PIECE) {
        m_statue->Die();
        const GimBlastRecord blast{m_pos, 21.0f, 21.0f, 25.0f, 1.5f, 1, GetBlastDamage()};
        new TGimBlastTask(this, &blast, kStatueBlastCode, 0, 1);
        // Starting at -1 keeps an unwritten kind from passing for the kind 0 that the score change
        // requires.
        int32_t kind = -1;
        if (SceneGetKind() == kStatueScoreKind && CollQuery::GetKind(m_hitColl, &kind) != 0 && kind == 0 &&
            GetAreaNo() != kStatueHomeArea)
            ScoreAddCount(kStatueScoreCounter, -1);
    }
    // Fall fills the same member again, so each use starts from an empty request.
    m_effect = GimEffectRequest{};
    m_effect.position = m_pos;
    CollQuery::GetHitPoint(m_hitColl, 0, &m_effect.position);
    m_effect.bank = m_bank;
    m_effect.number = kStatueBreakEffect;
    m_effect.life = -1.0f;
    GimSpawnEffect(this, &m_effect);
    // Silent whenever a contact took part, even if a shot landed in the same frame.
    if (!contact) SoundPlaySe(GimCue(9, 30701));
    m_visible = 0;
    Fall();
    m_state = 2;
}

void CGimStatuePart::Fall() {
    // Without a model nothing is spawned or released, and m_fallen stays 0.
    if (m_model == nullptr || m_fallen != 0) return;
    m_fallen = 1;
    m_debris = {m_model, &m_matrix, 1, 1.5f};
    new TGimDebrisTask(this, &m_debris, -1);
    ReleaseAll();
    m_visible = 0;
    m_effect = GimEffectRequest{};
    m_effect.position = m_pos;
    m_effect.bank = kStatueCommonBank;
    m_effect.number = kStatueFallEffect;
    m_effect.life = -1.0f;
    GimSpawnEffect(this, &m_effect);
}

void CGimStatuePart::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_model == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // Its look is part of the statue model.
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    context->PopMatrix();
}
