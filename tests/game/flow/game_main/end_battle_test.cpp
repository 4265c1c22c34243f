// The end of a battle: who gets the win or the lose task by outcome kind,
// wins needed and the no-winner rules (link flag, versus, play-start
// seconds, byte 23); the bonus and versus-result words; the battle number
// and the total play time.
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/judge/game_lose.h"
#include "game/flow/judge/game_win.h"
#include "tests/game/flow/game_main/game_main_fixture.h"

namespace {

// Calls TGameMain::EndBattle directly and checks what it leaves behind: the judge task on the game
// main, that task's record words, the state, and the counters kept as status bytes or by the game
// timer. Inputs are written first, as status bytes, mission points or settings, since EndBattle
// decides from them at the moment of the call. SetUp gives a normal game main in a versus match
// with three wins needed. A judge stays attached after each call, so the looping tests kill it and
// clear the pointer before the next one.
class EndBattleTest : public GameMainTest {
protected:
    void SetUp() override {
        GameMainTest::SetUp();
        Settings().matchCount = 3;
        SetByte(GAME_STATUS_PLAY_MODE, 1);
        SetByte(GAME_STATUS_VERSUS, 1);
        Make(GAME_MAIN_NORMAL);
    }
    // Offset 36 of a slot's status holds the play-start seconds as one 4-byte word, so this cannot
    // go through SetByte, which writes a single byte.
    static void SetSeconds(int32_t slot, uint32_t seconds) { PlayerSync::WriteStatus(&seconds, 36, 4, slot); }
    const TGameJudge* Judge() const { return dynamic_cast<const TGameJudge*>(m_main->GetJudge()); }
    // The cast also gives null when there is no judge at all, so a false here means a lose task
    // only once Judge() is known to be non-null.
    bool IsWin() const { return dynamic_cast<const TGameWin*>(m_main->GetJudge()) != nullptr; }
};

struct Case {
    const char* name;
    // Kind 1 gives the win to slot 0, kind 2 to slot 1, and kind 3 to both.
    int32_t kind;
    int32_t playMode;  // 1 versus: wins needed 3 (2 here: 1)
    // The wins before the battle. EndBattle adds its own first, so 2 here becomes 3 and reaches
    // the wins needed in play mode 1.
    int32_t wins0, wins1;
    int32_t link;
    int32_t byte23;
    uint32_t seconds0, seconds1;
    bool win;
    // Set only when slot 0 takes the match: a row where slot 1 alone reaches the wins needed still
    // expects 0.
    int32_t decided;   // word 0
    int32_t noWinner;  // word 3
    int32_t state;
};

TEST_F(EndBattleTest, OutcomeKindsAgainstWinsNeeded) {
    // When both slots reach the wins needed, the rules apply in order. With the link off slot 0
    // loses, whatever the seconds and byte 23 say. With the link on, play mode 1 looks at byte 23
    // alone, so 9 seconds against 1 with the byte clear is still a lose. In play mode 2 the
    // greater seconds win, and byte 23 settles only a tie such as 5 against 5.
    const Case cases[] = {
        {"k1 below wins needed", 1, 1, 0, 0, 0, 0, 0, 0, true, 0, 0, 13},
        {"k1 reaches wins needed", 1, 1, 2, 0, 0, 0, 0, 0, true, 1, 0, 13},
        {"k1 wins needed 1", 1, 2, 0, 0, 0, 0, 0, 0, true, 1, 0, 13},
        {"k2 below", 2, 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 15},
        {"k2 wins needed 1", 2, 2, 0, 0, 0, 0, 0, 0, false, 0, 0, 15},
        {"k3 both below", 3, 1, 0, 0, 0, 0, 0, 0, true, 0, 1, 13},
        {"k3 slot 0 at", 3, 1, 2, 0, 0, 0, 0, 0, true, 1, 1, 13},
        {"k3 slot 1 at", 3, 1, 0, 2, 0, 0, 0, 0, false, 0, 1, 15},
        {"k3 both at, link off", 3, 1, 2, 2, 0, 1, 9, 1, false, 0, 1, 15},
        {"k3 both at, versus, byte 23 set", 3, 1, 2, 2, 1, 1, 0, 0, true, 1, 1, 13},
        {"k3 both at, versus, byte 23 clear", 3, 1, 2, 2, 1, 0, 9, 1, false, 0, 1, 15},
        {"k3 both at, seconds greater", 3, 2, 0, 0, 1, 0, 9, 1, true, 1, 1, 13},
        {"k3 both at, seconds smaller", 3, 2, 0, 0, 1, 1, 1, 9, false, 0, 1, 15},
        {"k3 both at, seconds equal, byte 23 set", 3, 2, 0, 0, 1, 1, 5, 5, true, 1, 1, 13},
        {"k3 both at, seconds equal, byte 23 clear", 3, 2, 0, 0, 1, 0, 5, 5, false, 0, 1, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_main->GetJudge() != nullptr) m_main->GetJudge()->Kill();
        // With the pointer cleared, the non-null check below proves that this case's call made a
        // judge, not the one before.
        m_main->SetJudge(nullptr);
        SetByte(GAME_STATUS_PLAY_MODE, c.playMode);
        // The wins have to be written again in each pass because the previous EndBattle raised
        // them.
        SetByte(GAME_STATUS_WINS_0, c.wins0);
        SetByte(GAME_STATUS_WINS_1, c.wins1);
        SetByte(GAME_STATUS_LINK_BATTLE, c.link);
        SetByte(23, c.byte23);
        SetSeconds(0, c.seconds0);
        SetSeconds(1, c.seconds1);
        m_main->EndBattle(c.kind);
        ASSERT_NE(Judge(), nullptr);
        EXPECT_EQ(IsWin(), c.win);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_MATCH_DECIDED], c.decided);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_NO_WINNER], c.noWinner);
        EXPECT_EQ(m_main->GetStateValue(), c.state);
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_WINS_0), c.wins0 + (c.kind != 2 ? 1 : 0));
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_WINS_1), c.wins1 + (c.kind != 1 ? 1 : 0));
    }
}

TEST_F(EndBattleTest, RecordWordsFromTheStatusAndTheTimeOut) {
    SetByte(GAME_STATUS_BATTLE_INDEX, 4);
    SetByte(GAME_STATUS_STAGE, 6);
    // Kind 2 ends in the lose task, so the words are read from a lose record here.
    m_main->EndBattle(2);
    ASSERT_NE(Judge(), nullptr);
    const int32_t* r = Judge()->GetRecord();
    EXPECT_EQ(r[JUDGE_TIME_OUT], 0);
    EXPECT_EQ(r[JUDGE_BATTLE_INDEX], 4);
    EXPECT_EQ(r[JUDGE_STAGE], 6);
}

TEST_F(EndBattleTest, BonusWordInAStoryDuelBelowTheMaximumPoints) {
    // Story (byte 1 = 0) in play mode 2: one won battle decides.
    SetByte(GAME_STATUS_VERSUS, 0);
    SetByte(GAME_STATUS_PLAY_MODE, 2);
    const int32_t maximum = GameDataGetSetting19();
    ASSERT_GT(maximum, 0);
    // The two values sit on either side of the limit: one point below the maximum sets the bonus
    // word, the maximum itself does not.
    for (int32_t points : {maximum - 1, maximum}) {
        SCOPED_TRACE(points);
        // The previous pass left one win here; both passes must start from zero to differ in
        // points alone.
        SetByte(GAME_STATUS_WINS_0, 0);
        GameDataSetMissionPoints(points);
        m_main->EndBattle(1);
        ASSERT_NE(Judge(), nullptr);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_BONUS], points < maximum ? 1 : 0);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_VERSUS_RESULT], 0) << "play mode 2";
        m_main->GetJudge()->Kill();
        m_main->SetJudge(nullptr);
    }
}

TEST_F(EndBattleTest, VersusResultWordOnADecidedVersusMatch) {
    const struct {
        int32_t link, index, expected;
    } cases[] = {{0, 3, 1}, {0, 7, 0}, {1, 7, 1}};
    for (const auto& c : cases) {
        // Gives each case its own label: 3, 7 and 17.
        SCOPED_TRACE(c.index + 10 * c.link);
        // Two wins plus this battle's make three, so the match is decided in each case and only
        // the link and the battle index vary.
        SetByte(GAME_STATUS_WINS_0, 2);
        SetByte(GAME_STATUS_LINK_BATTLE, c.link);
        SetByte(GAME_STATUS_BATTLE_INDEX, c.index);
        m_main->EndBattle(1);
        ASSERT_NE(Judge(), nullptr);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_MATCH_DECIDED], 1);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_VERSUS_RESULT], c.expected);
        EXPECT_EQ(Judge()->GetRecord()[JUDGE_BONUS], 0) << "versus";
        m_main->GetJudge()->Kill();
        m_main->SetJudge(nullptr);
    }
}

TEST_F(EndBattleTest, BattleNumberAndTotalTime) {
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    // With the timer paused and a fixed step, one call of Main adds exactly 1.0, which makes the
    // sums below exact.
    CFrameTimer::SetPausedStep(1.0f);
    MlTaskSystem timers;  // a timer of its own, run by hand
    TGameTimer* timer = TGameTimer::Create(new MlTask(&timers));
    GameTimerSetLimit(60.0f);
    GameTimerClearTotal();
    GameTimerStart();
    for (int i = 0; i < 30; ++i) timer->Main();
    const float elapsed = GameTimerGetElapsed();
    ASSERT_GT(elapsed, 0.0f);
    // The battle number is compared with its value before the call, so what earlier battles left
    // in it does not matter.
    const int32_t number = GameDataGetBattleNumber();
    // The total counts the running battle until the battle's time is booked.
    SetByte(GAME_STATUS_LINK_BATTLE, 1);
    m_main->EndBattle(2);
    EXPECT_EQ(GameDataGetBattleNumber(), number + 1);
    timer->Main();
    EXPECT_FLOAT_EQ(GameTimerGetTotal(), elapsed + 1.0f) << "a linked battle books nothing";
    SetByte(GAME_STATUS_LINK_BATTLE, 0);
    m_main->GetJudge()->Kill();
    m_main->EndBattle(2);
    EXPECT_EQ(GameDataGetBattleNumber(), number + 2);
    timer->Main();
    // Had the time not been booked, this further step would have brought the total to elapsed + 2.
    EXPECT_FLOAT_EQ(GameTimerGetTotal(), elapsed + 1.0f) << "a battle without the link books its time";
    CFrameTimer::Destroy();
}

}  // namespace
