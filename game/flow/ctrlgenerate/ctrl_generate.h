// The game-play set-up: the task the game main makes to turn the chosen
// game into a standing fight scene. Over a few frames it decides scene,
// stage and characters from the game mode and player 0's status area, has
// the banks loaded, then creates as its children the cameras and zoom
// controllers, the light, shadow, fog and scene-effect tasks, the
// background, the gimmick manager, the placement-file loaders and the
// characters; it freezes its subtree and raises its ready bit. While it
// lives it is the global set-up (g_CtrlGenerate) through which event
// scenes pause and resume play.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"

class TBGCtrl;
class TLight;
class TShadowCtrl;
class TFogCtrl;
class TSceneEffectCtrl;
class TSceneFxCtrl;
class TEntityLoaderList;
class TCSprSet;
class TCamera;
class TZoomCtrl;

class TCtrlGenerate : public ApTask {
public:
    static constexpr int32_t kCacheRefs = 8;
    static constexpr int32_t kSettleFrames = 5;
    // The skip-children bits of the four passes: the frozen subtree.
    static constexpr uint32_t kFreezeBits = 0x00F00000;
    // The stop bits set on the loader list while play is suspended.
    static constexpr uint32_t kStopBits = 0x0EF08000;
    static constexpr uint32_t kResumeMask = 0xF10F7FFF;

    // The game modes of the game main.
    enum : int32_t {
        MODE_GAME = 0,
        MODE_EXPLANATION = 1,
        MODE_FIRST_GAME = 3,
        MODE_PRACTICE = 4,
        MODE_NONE = 5,
    };

    struct CacheRef {
        int32_t bank;
        int32_t item;
        int32_t secondItem;
    };

    // Under the parent (the game main); becomes the global set-up.
    explicit TCtrlGenerate(MlTask* parent);
    // Colliders, voices and cache references released, the global set-up
    // cleared when it is this one; then the children go.
    ~TCtrlGenerate() override;
    TCtrlGenerate(const TCtrlGenerate&) = delete;
    TCtrlGenerate& operator=(const TCtrlGenerate&) = delete;
    // Null when the allocation fails.
    static TCtrlGenerate* Create(MlTask* parent);

    // The set-up state machine, one step per frame.
    void Main() override;

    // Stops every stage object, pauses the characters and the background:
    // on the global set-up, or on the given one.
    static void SuspendPlay();
    static void SuspendPlay(TCtrlGenerate* setUp);
    // Undoes SuspendPlay on the global set-up.
    static void ResumePlay();

    // The camera task of the player into camera slot `slot`.
    void CreateCamera(int32_t slot, int32_t player);
    // The zoom controller of the player into zoom slot `slot`.
    void CreateZoomCtrl(int32_t slot, int32_t player);
    // Appends the record and takes a scene-cache reference on it; a full
    // list is refused with a message. 1 when taken.
    int32_t AddCacheRef(const CacheRef& ref);
    // Loads the file at once into the loader list's first free slot; nothing
    // without a list or with all slots taken.
    void LoadPlacementFile(const char* directory, const char* name);
    // The three start records.
    void GetStartRecords(CZp::StartRecord* out) const;

    // ---- The choice routines (state 1): each edits player 0's status area
    // and fills the bank list --------------------------------------------------
    void SetUpGameExplanation();
    void SetUpFirstGame();
    void SetUpStory();
    void SetUpVersus();
    // The create parameters and start records of `rivals` rivals and the
    // player, from player 0's status area.
    void BuildCreateParams(int32_t rivals);

    // ---- Read by tests and the game -------------------------------------------
    int32_t GetState() const { return m_state; }
    // The bank that stopped the set-up (it cannot be read, or nobody asked
    // for the bank a gimmick waits for), or -1. The set-up then stays in
    // state kStateFailed and never raises its ready bit.
    int32_t GetUnreadableBank() const { return m_unreadableBank; }
    static constexpr int32_t kStateFailed = 8;
    int32_t GetCountdown() const { return m_countdown; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetCharaCount() const { return m_charaCount; }
    const CZp::CreateParam& GetCreateParam(int32_t i) const { return m_params[i]; }
    int32_t GetCacheRefCount() const { return m_cacheCount; }
    const CacheRef* GetCacheRef(int32_t i) const;
    const int32_t* GetBankList(int32_t* count) const {
        *count = m_bankCount;
        return m_banks;
    }
    TEntityLoaderList* GetLoaderList() const { return loaderList; }
    TZoomCtrl* GetZoomCtrl(int32_t slot) const { return slot >= 0 && slot < 3 ? zoomCtrls[slot] : nullptr; }

    // The tasks of the scene (null where absent); read through g_CtrlGenerate.
    TBGCtrl* background = nullptr;
    TLight* light = nullptr;
    TShadowCtrl* shadow = nullptr;
    TFogCtrl* fog = nullptr;
    TSceneEffectCtrl* sceneEffect = nullptr;
    TSceneFxCtrl* sceneFx = nullptr;
    TEntityLoaderList* loaderList = nullptr;
    TCSprSet* missionSprites = nullptr;  // kind-17 missions only
    TCamera* cameras[3] = {nullptr, nullptr, nullptr};
    TZoomCtrl* zoomCtrls[3] = {nullptr, nullptr, nullptr};

private:
    static constexpr int32_t kBankCapacity = 492;

    bool IsTwoPlayer() const;
    void StartOverlays();
    void ChooseAndList();
    void CreateViews();
    void CreateStageTasks();
    void CreateStageObjects();
    void CreateCharacters();
    // The stage of a two-player game, with the link's consistency check.
    int32_t ChooseVersusStage(const PlayerStatus& own);
    // The other cabinet's character and costume, checked.
    void TakeLinkedOpponent(PlayerStatus& own);
    void WriteStatusArea(const PlayerStatus& status);
    // Stops the set-up on a bank it waits for in vain; false for -1.
    bool StopOnBank(int32_t bank);

    int32_t m_state = 0;
    int32_t m_unreadableBank = -1;
    int32_t m_countdown = 0;
    int32_t m_mode = MODE_NONE;
    CZp::CreateParam m_params[3];
    int32_t m_charaCount = 0;
    int32_t m_stage = 0;
    int32_t m_cacheCount = 0;
    CacheRef* m_cacheRefs = nullptr;  // room for kCacheRefs
    CZp::StartRecord m_starts[3] = {};
    int32_t m_bankCount = 0;
    int32_t m_banks[kBankCapacity] = {};
};

// The running game-play set-up, or null.
extern TCtrlGenerate* g_CtrlGenerate;
