// The attract cycle's controller, the task of modes 3 and 5: it shows the
// information pages, the advertisement movie, the title (in region 1 the
// rating), the game explanation, a demonstration film and a ranking, one
// screen task at a time, then asks the root for mode 3 so that a new
// controller starts the next cycle. A coin jumps to the title; START with
// credit (or free play) hands over to the game sequence. Two linked cabinets
// exchange their controllers' records to stay in step.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"

enum AdvtsStartPoint : int32_t {
    ADVTS_START_INFO = 0,     // information pages first
    ADVTS_START_RANKING = 1,  // ranking first (after a game)
    ADVTS_START_RATING = 2,   // rating first (after a game, region 1)
};

constexpr int32_t ADVTS_BANK = 90;         // "advertise"
constexpr int32_t ADVTS_NOTICE_BANK = 201;  // "ichidai_spr"
constexpr uint32_t ADVTS_CUE_START_REFUSED = 0x80002784;
constexpr uint32_t ADVTS_CUE_START = 0x80002785;
// The game explanation's signals: its game is ready; go.
constexpr uint32_t ADVTS_GAME_EXP_READY = 0x80;
constexpr uint32_t ADVTS_GAME_EXP_GO = 0x10;
// The title's signal, 300 frames before its end.
constexpr uint32_t ADVTS_TITLE_NEAR_END = 0x4;

class TAdvtsCtrl : public ApTask {
public:
    TAdvtsCtrl(MlTask* parent, int32_t startPoint);
    ~TAdvtsCtrl() override;
    TAdvtsCtrl(const TAdvtsCtrl&) = delete;
    TAdvtsCtrl& operator=(const TAdvtsCtrl&) = delete;

    void Main() override;
    void Draw() override;

    // The live controller's attract step (0 information pages, 1 movie, 2
    // title, 4 demonstration, 5 ranking, 6 game explanation, 8 rating), or
    // 9 when none exists or it shows none of them.
    static int32_t GetCurrentStep();
    static TAdvtsCtrl* Get();

    int32_t GetState() const { return m_state; }
    // Tests put the controller in a state directly.
    void SetState(int32_t state) { m_state = state; }
    float GetTimer() const { return m_timer; }
    MlTask* GetCurrentScreen() const { return m_screen; }
    MlTask* GetGameExp() const { return m_gameExp; }
    int32_t IsNoticeShown() const { return m_notice.HasAnim(); }

private:
    void OnCoin();
    void OnStart();
    void RunState();
    void UpdateNotice();
    void KillScreen();
    void KillGameExp();
    void CreateGameExpOnce();
    void CreateRanking();

    float m_timer = 0.0f;
    int32_t m_state = 0;
    int32_t m_startPoint = 0;
    MlTask* m_screen = nullptr;
    MlTask* m_gameExp = nullptr;
    CTexAnim m_noticeAnim;
    CSprite2DObj m_notice;
    int32_t m_noticeBound = 0;
    int32_t m_tracedStep = 9;
};

// The frame step times the game speed scale: what the attract screens' timers advance by.
float AdvtsFrameAdvance();

// Mode 3: start point 0; mode 5: start point 1, or 2 in region 1.
MlTask* TAdvtsCtrlCreate(MlTask* parent, int32_t startPoint);
