/*
 * Brings up and tears down the attract cycle's explanation. The control allocates a resource
 * block, a loader fills it from two data banks, and the play task is then started on it. Status
 * bits carry the handshake: the play's ready bit is copied up, the go bit is passed down, and the
 * play's finished bit ends the control. If a bank cannot be loaded, the control finishes without a
 * play task.
 */
#include "game/flow/game_exp/game_exp_ctrl.h"

#include <new>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_exp/game_exp_play.h"
#include "game/flow/rank/rank.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr const char* kExpLoadRequester = "void TAdvtsGameExpLoad::Main()";
constexpr const char* kCtrlReleaser = "TAdvtsGameExpCtrl::~TAdvtsGameExpCtrl()";
constexpr int32_t kCaptionFirst = 0;
// Items 0 to 19 make twenty, the same number as the script's kCaptionEntries; change the two
// together.
constexpr int32_t kCaptionLast = 19;
constexpr int32_t kCaptionTexList = 20;
constexpr int32_t kCaptionTexture = 21;
constexpr int32_t kExplanationRank = 4;

bool ExpTaskDone(const MlTask* task) { return (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

// A resource that has a manager must go back through Release; one without a manager is plain heap
// memory and is deleted here. Null is accepted because the morph's allocation may have failed.
void ReleaseResource(HyResource* resource) {
    if (resource == nullptr) return;
    if (resource->GetManager() != nullptr) {
        resource->Release();
    } else {
        delete resource;
    }
}

}  // namespace

// ---- Loader --------------------------------------------------------------------

TAdvtsGameExpLoad* TAdvtsGameExpLoad::Create(MlTask* parent, AdvtsGameExpResources* resources) {
    return new TAdvtsGameExpLoad(parent, resources);
}

TAdvtsGameExpLoad::TAdvtsGameExpLoad(MlTask* parent, AdvtsGameExpResources* resources)
    : ApTask(parent), m_resources(resources) {}

// Runs only after both banks have loaded. The model, motion and targets fetched here stay the
// bank's property, so the control does not delete them.
void TAdvtsGameExpLoad::Build() {
    SSprAnimListInfo info{};
    info.bank = ADVTS_EXP_BANK;
    info.firstItem = kCaptionFirst;
    info.lastItem = kCaptionLast;
    info.texListItem = kCaptionTexList;
    info.textureItem = kCaptionTexture;
    info.animation = 0;
    info.unused = -1;
    if (m_resources->captions != nullptr) m_resources->captions->Build(info);
    m_resources->model = DataBank_GetObject(ADVTS_EXP_MORPH_BANK, 0);
    // The cast gives null for an item of another type, and the checks below then leave out the
    // attachment that needs it.
    m_resources->morphMotion = dynamic_cast<HyMorphMotion*>(DataBank_GetItem(ADVTS_EXP_MORPH_BANK, 1));
    m_resources->morphTargets = dynamic_cast<HyMorphTarget*>(DataBank_GetItem(ADVTS_EXP_MORPH_BANK, 2));
    if (m_resources->model != nullptr && m_resources->morphMotion != nullptr) {
        m_resources->model->SetMorphMotion(m_resources->morphMotion);
        if (m_resources->morphTargets != nullptr) m_resources->morphMotion->Bind(m_resources->morphTargets);
    }
}

void TAdvtsGameExpLoad::Main() {
    switch (m_state) {
        case 0:
            DataBank_RequestLoad(kExpLoadRequester, ADVTS_EXP_MORPH_BANK);
            DataBank_RequestLoad(kExpLoadRequester, ADVTS_EXP_BANK);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 2;
            return;
        case 2:
            // Waits across passes until both banks are either ready or known to be unreachable, so
            // the outcome is settled before it is asked for below.
            for (int32_t bank : {ADVTS_EXP_BANK, ADVTS_EXP_MORPH_BANK})
                if (!DataBank_IsReady(bank) && !DataBank_IsUnreachable(bank)) return;
            m_state = 3;
            for (int32_t bank : {ADVTS_EXP_BANK, ADVTS_EXP_MORPH_BANK}) {
                // State 3 was set before the loop, and nothing in the loop sets it back, so one
                // bad bank is enough to end in kFailed.
                if (DataBank_Await(bank, "[GameExplanation]", "the explanation is skipped") ==
                    DATA_BANK_AWAIT_NEVER)
                    m_state = kFailed;
            }
            if (m_state != kFailed) Build();
            // Set on failure as well; the control tells the two outcomes apart with Failed().
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            return;
        default:
            return;
    }
}

// ---- Control -------------------------------------------------------------------

TAdvtsGameExpCtrl* TAdvtsGameExpCtrl::Create(MlTask* parent) { return new TAdvtsGameExpCtrl(parent); }

TAdvtsGameExpCtrl::TAdvtsGameExpCtrl(MlTask* parent) : ApTask(parent) {
    GameDataCtrlCreate();
    RankSetLevel(kExplanationRank);
}

TAdvtsGameExpCtrl::~TAdvtsGameExpCtrl() {
    // Null when the block was never allocated. Only the captions and the morph are deleted with
    // it, since the other pointers belong to the bank.
    if (m_resources != nullptr) {
        delete m_resources->captions;
        ReleaseResource(m_resources->morph);
        delete m_resources;
    }
    GameDataCtrlFreeAll();
    GameDataCtrlDestroy();
    // m_loader keeps its value after the loader has been killed, so here it still tells that the
    // banks have to be released.
    if (m_loader != nullptr || m_play != nullptr) {
        DataBank_RequestRelease(kCtrlReleaser, ADVTS_EXP_BANK);
        DataBank_RequestRelease(kCtrlReleaser, ADVTS_EXP_MORPH_BANK);
    }
    // The script shows the sight for the aim lessons and hides it when they end. If the
    // explanation is torn down during a lesson, this is what hides it.
    SprHolderSetVisible(0);
}

void TAdvtsGameExpCtrl::Main() {
    if (ExpTaskDone(this)) {
        m_state = 4;
        return;
    }
    switch (m_state) {
        case 0:
            m_resources = new (std::nothrow) AdvtsGameExpResources{};
            // The state stays 0, so the allocation is tried again on the next pass.
            if (m_resources == nullptr) break;
            m_resources->captions = new (std::nothrow) CSprAnimList();
            m_resources->morph = new (std::nothrow) HyMorph();
            m_loader = TAdvtsGameExpLoad::Create(this, m_resources);
            if (m_loader == nullptr) break;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1: {
            if (!ExpTaskDone(m_loader)) break;
            // Read before the kill, so that the loader is not asked for anything afterwards.
            const bool failed = m_loader->Failed();
            m_loader->Kill();
            if (failed) {  // the explanation is skipped
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                break;
            }
            m_play = TAdvtsGameExpPlay::Create(this, m_resources);
            if (m_play != nullptr) m_state = 2;
            break;
        }
        case 2:
            if ((m_play->GetStatusWord() & ADVTS_EXP_READY) != 0) SetStatusWord(GetStatusWord() | ADVTS_EXP_READY);
            // A go signal that came during loading stays in the status word and is passed down on
            // the first pass of this state.
            if ((GetStatusWord() & ADVTS_EXP_GO) != 0) {
                m_play->SetStatusWord(m_play->GetStatusWord() | ADVTS_EXP_GO);
                m_state = 3;
            }
            break;
        case 3:
            if (ExpTaskDone(m_play)) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            break;
        default:
            break;
    }
    // A finish set in this pass becomes state 4 at once, not one frame later.
    if (ExpTaskDone(this)) m_state = 4;
}
