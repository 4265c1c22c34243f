// The stage start sequence.
#include "game/flow/stage_start/stage_start.h"

#include "engine/fade/fade.h"
#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kStageStartMusicVolume = 0.8f;
// ParkSecondCharacter sets all of these bits, and IsParked asks for all of them.
constexpr uint32_t kStageStartSuspendBits = 0x0EF08000;
constexpr uint32_t kStageStartSkipChildren = 0x00F00000;
constexpr int32_t kStageStartParkFlag = 0x100;
constexpr float kParkedHeight = 1000000.0f;

template <typename T>
void StageStartKill(T** task) {
    // Takes the pointer's address so it can be cleared as well: the states read a null pointer as
    // a step that is done.
    if (*task != nullptr) (*task)->Kill();
    *task = nullptr;
}

bool StageStartFinished(const MlTask* task) {
    // Null counts as finished, so a step whose task was never made passes straight through.
    return task == nullptr || (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

}  // namespace

TStageStart* TStageStart::Create(MlTask* parent, const StageStartRecord& record) {
    return new TStageStart(parent, record);
}

TStageStart::TStageStart(MlTask* parent, const StageStartRecord& record) : ApTask(parent), m_record(record) {
    if (GameDataFlag45Allowed(m_record.position) != 0) {
        GameDataSetFlag4(1);
        if (m_record.position == 4) GameDataSetFlags45(4);
    }
    GimMgrSetEnable(0);
}

TStageStart::~TStageStart() {
    // Set here as well as in state 8, so the volume is also right when the sequence is deleted
    // early.
    SoundSetBgmVolume(kStageStartMusicVolume);
    if (m_record.versus == 0) {
        GameDataSetStatus(GAME_STATUS_BATTLE_READY, 0);
        GameDataSetStatus(GAME_STATUS_BATTLE_REQUEST, 0);
    }
    GimMgrSetEnable(1);
}

bool TStageStart::StartPressed(int32_t slot) {
    const InputFrame* input = TGameMain::GetInputFrame(slot);
    return input != nullptr && input->extra1Pressed != 0;
}

void TStageStart::CreateEvent(int32_t kind) {
    // m_event stays null in this case, and states 2 and 4 then move on without waiting.
    if (GameDataGetSkipStageEvents() != 0) return;
    const int32_t type = GameDataGetStatus(GAME_STATUS_CHARACTER);
    // Kind 7 belongs to the position before this one: at position 3 it looks up the scene of
    // column 2. Other kinds use the current scene.
    const int32_t column = kind == 7 ? m_record.position - 1 : m_record.position;
    const int32_t scene = kind == 7 ? SceneNoLookup(type, column) : GetSceneNo();
    // The values for the two characters are defaults, which stand when a player slot has no
    // character.
    SEventSetup setup{nullptr, 0, 0, type, 0, -1, SceneGetStageNo(scene)};
    if (const CZp* own = CCharaMgr::GetPlayerChara(0)) {
        setup.actorA = own->GetAreaNo();
        setup.typeA = own->GetCharaType();
    }
    if (const CZp* other = CCharaMgr::GetPlayerChara(1)) {
        setup.actorB = other->GetAreaNo();
        setup.typeB = other->GetCharaType();
    }
    m_event = TEventScene::Create(this, kind, type, column, scene, &setup, 1);
    if (m_event != nullptr && m_event->GetEffectA() == nullptr) {
        // Nothing to play: the event never ends by itself, only START stops it.
        PlErrorPrintf("[TStageStart] the event of kind %d of scene %d has no scene: it waits for START", int(kind),
                      int(scene));
    }
    // A marked scene has its event skipped as soon as it is made. The scene comparison keeps this
    // from touching a kind 7 event that belongs to another scene.
    if (m_event != nullptr && GetSceneNo() == scene && SceneIsMarked(scene) != 0 && TEventScene::CanSkip(m_event)) {
        TEventScene::Skip(m_event);
    }
}

void TStageStart::ParkSecondCharacter() {
    CZp* second = CCharaMgr::GetPlayerChara(1);
    if (second == nullptr) return;
    // The character is kept but suspended and lifted to a height of 1000000, far out of the stage.
    second->SetFlags(second->GetFlags() | kStageStartSuspendBits);
    second->SetLocalPosition({0.0f, kParkedHeight, 0.0f, 1.0f});
}

bool TStageStart::IsParked(const CZp* chara) {
    QvVector4 at{};
    chara->GetWorldPosition(&at);
    // Both signs are needed: the suspend bits alone, or the height alone, do not count as parked.
    return (chara->GetFlags() & kStageStartSuspendBits) == kStageStartSuspendBits && at.y >= kParkedHeight;
}

void TStageStart::Main() {
    // Worked out anew on each call from the current scene, and never true in versus play.
    const bool park = m_record.versus == 0 && (SceneGetFlags(GetSceneNo()) & kStageStartParkFlag) != 0;
    switch (m_state) {
        case 0:
            // State 0 picks the route that state 1 will follow. In versus the first battle goes to
            // 4 for the intro flight and later ones to 5. Otherwise a second event leads through
            // 2, 3 and 4, an opening event alone goes to 4, and with neither the route is 5.
            if (m_record.versus != 0) {
                SprHolderSetTarget(0);
                if (GameDataGetBattleNumber() == 1) {
                    m_introCamera = new TStageIntroCamera(this, m_record.stage, 1);
                    m_nextState = 4;
                } else {
                    m_nextState = 5;
                    GimMgrMarkAll();
                }
                GameDataPlayStageBgm();
            } else {
                if (m_record.secondEvent != 0) {
                    // The stage music is not started on this route; state 2 starts it once the
                    // kind 7 event is over.
                    m_nextState = 2;
                } else {
                    m_nextState = m_record.openingEvent != 0 ? 4 : 5;
                    GameDataPlayStageBgm();
                }
            }
            m_frames = 0;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            if (Fade_IsCoverOn() != 0) {
                // On the first covered frame m_frames is 0 and the intro camera keeps running;
                // from the second on it is stopped.
                if (m_frames++ >= 1 && m_introCamera != nullptr) TaskTree::Stop(m_introCamera);
            }
            // Nothing in this class sets the bit: it is a signal from outside that the cover is
            // opening, cleared here once it is taken.
            if ((GetStatusWord() & STAGE_START_COVER_OPEN) != 0) {
                SetStatusWord(GetStatusWord() & ~STAGE_START_COVER_OPEN);
                // Events are made only when the cover opens. If both are wanted, kind 7 plays
                // first and state 3 makes kind 6 later.
                if (m_record.secondEvent != 0) {
                    CreateEvent(7);
                } else if (m_record.openingEvent != 0) {
                    CreateEvent(6);
                }
                if (m_introCamera != nullptr) TaskTree::Restart(m_introCamera);
                if (MlTask* setUp = SetUpTask()) setUp->SetFlags(setUp->GetFlags() & ~kStageStartSkipChildren);
                m_state = m_nextState;
            }
            break;
        case 2:
            // A start press from slot 0 kills this event outright, unlike the skip or stop in
            // RunEvents. With no event the state falls through at once.
            if (m_event != nullptr && !StartPressed(0) && !StageStartFinished(m_event)) break;
            StageStartKill(&m_event);
            GameDataPlayStageBgm();
            m_state = 3;
            break;
        case 3:
            // Made one call after the kind 7 event was killed, so the two events never exist
            // together.
            CreateEvent(6);
            m_frames = 0;
            m_state = 4;
            break;
        case 4:
            if (m_record.versus != 0) {
                // Either player can cut the versus intro short, while the events listen to slot 0
                // only.
                if (StartPressed(0) || StartPressed(1) || StageStartFinished(m_introCamera)) {
                    StageStartKill(&m_introCamera);
                    m_state = 5;
                }
                break;
            }
            // RunEvents clears m_event when the event ends, so the lines after this block run on
            // the next call, once no event is left.
            if (m_event != nullptr) {
                RunEvents();
                break;
            }
            if (park) ParkSecondCharacter();
            GameDataSetStatus(GAME_STATUS_BATTLE_READY, 0);
            GameDataSetStatus(GAME_STATUS_BATTLE_REQUEST, 0);
            SprHolderSetVisible(1);
            SprHolderSetTarget(0);
            m_state = 5;
            break;
        case 5:
            if (park) {
                // Parking is repeated because the route without events comes here directly from
                // state 1.
                ParkSecondCharacter();
                if (CZp* second = CCharaMgr::GetPlayerChara(1)) second->SetEventFlag(0);
            }
            for (int32_t i = 0; i < 3; ++i) {
                if (TCamera* camera = GetCameraTask(i)) camera->SnapToDefault(0, 0, 1, 0);
            }
            if (TBGCtrl* background = TBGCtrl::GetInstance()) background->PlayStageSe();
            m_state = 6;
            break;
        case 6:
            for (int32_t i = 0; i < 2; ++i) {
                if (HyCamera* camera = GetPlayerCamera(i)) camera->SetFar(STAGE_START_FAR_CLIP);
            }
            // The argument stays 0 until play begins in state 8; the special mission keeps its
            // prologue door open by watching it.
            SetSceneResultArg(0);
            if (GameDataGetFailAtStart() != 0) SceneCheckFail(1, 120.0f);
            if (m_record.versus != 0) {
                m_banner = new TCSprBattleBanner(this, GameDataGetBattleNumber());
                m_state = 7;
            } else {
                // Scene kind 4 goes past the start mark: m_startMark is still null, which state 8
                // takes as finished, so play begins on the next call.
                m_state = SceneGetKind() == 4 ? 8 : 7;
            }
            break;
        case 7: {
            // Only versus play makes a banner; elsewhere the null pointer passes this test at
            // once.
            if (!StageStartFinished(m_banner)) break;
            StageStartKill(&m_banner);
            const TCSprInfo place{0.0f, 0.0f, 2000.0f};
            const int32_t kind = STAGE_START_MARK_KIND;
            m_startMark = new TCSprTarget(this, &place, &kind);
            m_state = 8;
            break;
        }
        case 8:
            if (!StageStartFinished(m_startMark)) break;
            StageStartKill(&m_startMark);
            SprHolderSetTarget(1);
            SoundSetBgmVolume(kStageStartMusicVolume);
            // This is the moment play begins: the argument becomes 1 together with the timer's
            // start, and the special mission answers it by closing its prologue door.
            SetSceneResultArg(1);
            GameTimerStart();
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 9;
            break;
        default:
            break;
    }
}

void TStageStart::RunEvents() {
    if (StartPressed(0)) {
        // An event without a scene has nothing to skip to: START stops it.
        if (TEventScene::CanSkip(m_event) != 0 && m_event->GetEffectA() != nullptr) {
            TEventScene::Skip(m_event);
        } else {
            TEventScene::Stop(m_event);
        }
    }
    // The cameras are asked for state 0 once per stage start, and only after the event has left
    // its own state 0. m_cameraKillDone keeps later frames from repeating the requests.
    if (m_cameraKillDone == 0 && TEventScene::GetState(m_event) != 0) {
        for (int32_t i = 0; i < 3; ++i) {
            if (TCamera* camera = GetCameraTask(i)) camera->RequestState(0, 0, 0);
        }
        if (TCamera* camera = GetCameraTask(0)) camera->SetFlags(0xFFFFFFFDu, 0);
        m_cameraKillDone = 1;
    }
    // Clearing m_event here is what lets state 4 of Main go on to the battle set-up.
    if (StageStartFinished(m_event)) StageStartKill(&m_event);
}
