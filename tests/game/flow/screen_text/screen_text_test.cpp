// Texts never cover texts: the 2-D screens and game overlays a player
// meets, in display modes 1 and 7, run in process on the sample data with
// the glyphs they draw recorded (ScreenTextRecorder); a frame where two
// texts overlap or one leaves the window fails, naming the texts and the
// screen. No picture is read: llvmpipe runs unshaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "game/flow/advertise/advts_title.h"
#include "game/flow/chara_select/player_select_ctrl.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "game/flow/continue/game_continue.h"
#include "game/flow/continue/game_over.h"
#include "game/flow/credit/credit_ctrl.h"
#include "game/flow/ending/game_outline.h"
#include "game/flow/epilogue/epilogue.h"
#include "game/flow/prologue/prologue.h"
#include "game/flow/staff_roll/staff_roll.h"
#include "sound/movie/task/movie_task.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/info/advts_info.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/flow/score/score_internal.h"
#include "game/result/resource/result_resource.h"
#include "game/stage/scene/scene_table.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "game/result/ranking/ranking_screen.h"
#include "game/result/versus/result_vs_screen.h"
#include "game/flow/attract/advts_ctrl.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/flow/judge/judge_records.h"
#include "game/flow/practice/practice_banner.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/practice/practice_sprite.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "game/sprite/hud/hud_build.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/battle_hud/battle_hud.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/portrait/tc_spr_chara_icon.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "board/backup/backup_mgr.h"
#include "game/sprite/mission/mission_spr_bank.h"
#include "game/sprite/mission/tc_spr_mission_string.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "tests/game/flow/mode_select/mode_select_credits.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tools/formats/hud_spr_banks.h"
#include "tests/support/png_picture.h"
#include "tests/support/screen_text_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_overlap.h"

namespace {

// A move guide as TCSprMove draws it in play (its rules need the game
// main's play state): the cover's LEFT (HUD item 29) at its place, or the
// guides of kinds 4 to 6 (HIT, MOVE and GO: HUD items 76 and 77, bank 211's
// item 6) at the identity matrix, where their art stands.
class MoveGuide : public TCSpr {
public:
    MoveGuide(MlTask* parent, const TCSprInfo* info, int32_t bank, int32_t item, int32_t texList, int32_t texture,
              bool atItsArt)
        : TCSpr(parent, info), m_item{bank, item, texList, texture}, m_atItsArt(atItsArt) {
        m_bank = bank;
    }
    void Main() override {
        if (m_step < 2) {
            LoadBankStep("MoveGuide", false);
        } else if (m_step == 2 && BuildBase(m_item[0], m_item[1], m_item[2], m_item[3])) {
            m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
            m_player.SetFrame(0.0f);
            m_step = 3;
        } else if (m_step == 3) {
            PlayToEnd();
        }
    }
    void Draw() override {
        if (m_step != 3) return;
        if (m_atItsArt) {
            DrawOnSpritePass(&m_player, kQvMtxIdentity);
        } else {
            DrawAtPosition();
        }
    }

private:
    int32_t m_item[4];
    bool m_atItsArt;
};

class ScreenText : public ScreenPicture {
protected:
    // SCREEN_TEXT_PICTURES=<folder> keeps a picture of each screen (its
    // 60th frame) there, for a person to look at; the pixels are shaded then.
    // The staff roll's case also reads its movie's picture: shaded.
    ScreenText() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_unshaded = std::getenv("SCREEN_TEXT_PICTURES") == nullptr && name.rfind("TheStaffRoll", 0) != 0;
    }
    void SetUp() override {
        PlSysClockInit();
        ScreenPicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetBoardEnabled(1);
        SetBoardPolling(1);
        m_recorder = std::make_unique<ScreenTextRecorder>(m_width, m_height);
        // The credit overlay stands over every screen, as the root keeps it.
        Credits(0);
        Load(CREDIT_BANK);
        TCreditDisp::Create(m_root);
    }
    void TearDown() override {
        m_recorder.reset();
        LifeBullet::Destroy();
        for (int32_t bank : m_banks) DataBank_RequestRelease(kRequester, bank);
        if (!IsSkipped()) {
            SetBoardPolling(0);
            SetBoardEnabled(0);
            amCreditExit();
            for (auto set : {SetCost1, SetCost2, SetCost3, SetCost4}) set(0);
        }
        ScreenPicture::TearDown();
    }
    // Frames of the screen, each one's texts checked; a fault is reported
    // once, at its first frame. Stops early when `done` holds.
    void Frames(const std::string& screen, int frames, const std::function<bool()>& done = nullptr) {
        const char* pictures = std::getenv("SCREEN_TEXT_PICTURES");
        for (int i = 0; i < frames && !(done && done()); ++i) {
            m_recorder->NewFrame();
            if (pictures != nullptr && i == std::min(frames - 1, 60)) {
                Shoot();
                std::string name = std::string(pictures) + "/" + std::to_string(m_mode) + "-" + screen + ".png";
                std::replace(name.begin() + long(std::strlen(pictures)) + 1, name.end(), ' ', '-');
                WritePngPicture(name, m_picture, m_width, m_height);
            } else {
                Step();
            }
            m_faults.Add(screen, m_frame, m_recorder->Faults());
            m_faults.Add(screen, m_frame, m_recorder->StandInFaults());
            if (m_check) m_faults.Add(screen, m_frame, m_check());
            const std::string reading = m_recorder->Reading();
            if (MaskedDigits(reading) != m_lastReading && std::getenv("SCREEN_TEXT_TRACE") != nullptr)
                std::printf("%5d %s: %s\n", m_frame, screen.c_str(), reading.c_str());
            m_lastReading = MaskedDigits(reading);
            m_readings.insert(reading);
            ++m_frame;
        }
    }
    // Whether some frame read a text that contains the words.
    bool Read(const std::string& words) const {
        const auto bare = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        for (const std::string& r : m_readings)
            if (bare(r).find(bare(words)) != std::string::npos) return true;
        return false;
    }
    void ExpectNoFault() {
        for (const std::string& f : m_faults.Take()) ADD_FAILURE() << f;
    }
    static void Credits(int coins) {
        amCreditExit();
        ConfigureCredits(1, 1);
        if (HasFatalFailure()) return;
        CCreditCtrl::Update();
        if (coins > 0) amCreditInsertCoins(0, coins);
        CCreditCtrl::Update();
    }
    // The HUD's top-left corner as the HUD build makes it for the first
    // cabinet's player: his cabinet icon, his portrait and his bullets (a
    // full row of a long magazine). Both sides are sample characters (their
    // full lives known).
    void HudCorner() {
        LifeBullet::Create();
        CsdLoad();
        const int32_t types[2] = {0, 0};
        LifeBullet::Init(types, 2);
        LifeBullet::SetBullets1P(18);
        const float half = CBackupMgr::IsNarrowScreen() != 0 ? 0.5f : 1.0f;
        const float icon[4] = {0.0f, 0.0f, 3000.0f, 1.0f}, portrait[4] = {90.0f * half, 117.0f * half, 5000.0f, 1.0f};
        const int32_t cabinet[2] = {2, 0}, own[2] = {4, 1};
        THudMgr::Get()->Place(new TCSprCharaIcon(THudMgr::Get(), icon, cabinet), HUD_SLOT_ICON1, HUD_LIST_PORTRAIT);
        THudMgr::Get()->Place(new TCSprCharaIcon(THudMgr::Get(), portrait, own), HUD_SLOT_OWN_PORTRAIT,
                              HUD_LIST_PORTRAIT);
        float place[4];
        HudBulletPlacement(0, place);
        const TCSprInfo bullets = {place[0], place[1], place[2]};
        THudMgr::Get()->Place(new TCSprBullet(THudMgr::Get(), &bullets, 0), HUD_SLOT_BULLET, HUD_LIST_PORTRAIT);
    }
    // The fight's HUD at a stage's end: its top-left corner and the
    // countdown run out (its last digit kept).
    void HudAtTheEnd() {
        THudMgr::Create(m_root);
        HudCorner();
        GameTimerSetLimit(2.0f);
        GameTimerStart();
        const TCSprInfo origin = {0.0f, 0.0f, 2000.0f};
        const int32_t timerRecord[1] = {1};
        THudMgr::Get()->Place(new TCSprTimer(THudMgr::Get(), &origin, timerRecord, 1), HUD_SLOT_TIMER,
                              HUD_LIST_TIMER);
        Frames("the countdown", 400, [] { return GameTimerGetElapsed() >= GameTimerGetLimit(); });
    }
    // The play time's digits (the bottom-left corner's) stand inside their
    // frame: the box round the corner's panels (its edges).
    void ExpectPlayTimeOnItsFrame() const {
        const auto inCorner = [this](float x1, float y0) {
            return y0 >= 0.8f * float(m_height) && x1 <= 0.3f * float(m_width);
        };
        bool any = false;
        InkBox frame = {0.0f, 0.0f, 0.0f, 0.0f};
        for (const DrawnPanel& p : m_recorder->Panels()) {
            if (!inCorner(p.x1, p.y0)) continue;
            frame = any ? InkBox{std::min(frame.x0, p.x0), std::min(frame.y0, p.y0), std::max(frame.x1, p.x1),
                                 std::max(frame.y1, p.y1)}
                        : InkBox{p.x0, p.y0, p.x1, p.y1};
            any = true;
        }
        int digits = 0;
        for (const ScreenTextRecorder::Text& t : m_recorder->Texts()) {
            if (t.text.find_first_not_of("0123456789 ") != std::string::npos || !inCorner(t.x1, t.y0)) continue;
            ++digits;
            const bool framed = any && frame.x0 <= t.x0 && frame.y0 <= t.y0 && frame.x1 >= t.x1 && frame.y1 >= t.y1;
            EXPECT_TRUE(framed) << "the play time \"" << t.text << "\" at (" << t.x0 << ", " << t.y0
                                << ") off its frame";
        }
        EXPECT_GT(digits, 0) << "the play time shown";
    }
    // The picture shows white lines on black: most of it dark, some of it
    // white ink, next to nothing of a strong colour.
    void ExpectCreditsRolling(const std::string& screen) const {
        int dark = 0, ink = 0, coloured = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const uint8_t* c = At(x, y);
                const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
                dark += hi < 48 ? 1 : 0;
                ink += lo > 160 ? 1 : 0;
                coloured += hi - lo > 64 ? 1 : 0;
            }
        const double all = double(m_width) * double(m_height);
        EXPECT_GT(dark / all, 0.8) << screen << ": a dark ground";
        EXPECT_GT(ink / all, 0.005) << screen << ": white lines";
        EXPECT_LT(coloured / all, 0.01) << screen << ": no colour bars";
    }
    void Kill(MlTask* task) {
        task->Kill();
        Step();
        Step();
    }

    std::unique_ptr<ScreenTextRecorder> m_recorder;
    // Load a bank the screen takes from power-on or its parent.
    void Load(int32_t bank) {
        ASSERT_EQ(DataBank_RequestLoad(kRequester, bank), 1);
        m_banks.push_back(bank);
        ASSERT_TRUE(StepUntil([bank] { return DataBank_IsReady(bank); }, 300)) << "bank " << bank;
    }

    std::vector<int32_t> m_banks;
    FrameFaults m_faults;
    // The screen's own check of each frame's texts, besides the faults.
    std::function<std::vector<std::string>()> m_check;
    std::set<std::string> m_readings;
    std::string m_lastReading;
    int m_frame = 0;
    ScopedStateDir m_state;
    PlFakeClock m_clock{5000000000, 0};
};

TEST_P(ScreenText, TheInformationPages) {
    Load(ADVTS_BANK);
    auto* info = new TAdvtsInfo(m_root);
    Frames("information", 700);
    EXPECT_TRUE(Read("MAIN BD ID")) << "the board identifiers";
    Kill(info);
    ExpectNoFault();
}

// The title as the attract cycle shows it (the credit overlay follows the
// cycle's step): no credit, then a coin, then another.
TEST_P(ScreenText, TheTitleWithNoneOneAndTwoCredits) {
    Load(ADVTS_BANK);
    Credits(0);
    TAdvtsCtrlCreate(m_root, ADVTS_START_INFO);
    // The information page and the movie are passed over.
    for (int32_t state : {4, 5}) {
        ASSERT_TRUE(StepUntil([state] { return TAdvtsCtrl::Get()->GetState() == state; }, 300)) << state;
        MlTask* page = TAdvtsCtrl::Get()->GetCurrentScreen();
        page->SetStatusWord(page->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    ASSERT_TRUE(StepUntil([] { return TAdvtsCtrl::GetCurrentStep() == 2; }, 10));
    for (int coins : {0, 1, 2}) {
        if (coins > 0) {
            amCreditInsertCoins(0, 1);
            CCreditCtrl::Update();
        }
        Frames("title, " + std::to_string(coins) + " credits", 240);
    }
    EXPECT_TRUE(Read("PRESS START"));
    EXPECT_TRUE(Read("CREDITS TO PLAY"));
    ExpectNoFault();
}

// Over the movie's colour bars every text stands on a plate of its own and
// reads on it at a glance: the lines on their rows, the titles and the
// credit overlay's lines on theirs (CREDITS TO PLAY was half lost on the
// white bar, the character's number on it).
TEST_P(ScreenText, TheRankingPages) {
    m_check = [this] { return m_recorder->ContrastFaults(4.5); };
    // As the attract cycle opens with it after a game, under the credit
    // overlay.
    Load(ADVTS_BANK);
    for (int32_t kind : {0, 1, 2}) {
        RankingRequestKind(kind);
        TAdvtsCtrlCreate(m_root, ADVTS_START_RANKING);
        ASSERT_TRUE(StepUntil([] { return TAdvtsCtrl::Get()->GetCurrentScreen() != nullptr; }, 10));
        MlTask* ranking = TAdvtsCtrl::Get()->GetCurrentScreen();
        Frames("ranking " + std::to_string(kind), 1500, [ranking] {
            return TAdvtsCtrl::Get()->GetCurrentScreen() != ranking ||
                   (ranking->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
        });
        Kill(TAdvtsCtrl::Get());
    }
    m_check = nullptr;
    EXPECT_TRUE(Read("CREDITS TO PLAY")) << "the credit overlay over the ranking";
    ExpectNoFault();
}

// The mode select with both modes paid for, then with one credit where
// story costs two (as the machine's prices stand by default): the story
// panel still says STORY, and the credits it lacks, until the coin comes.
TEST_P(ScreenText, TheModeSelect) {
    Credits(3);
    ASSERT_EQ(CCreditCtrl::Pay(400), 1);
    auto* select = TGameModeSelectCtrl::Create(m_root);
    Frames("mode select", 120);
    Aim(X(100), Y(240), false);
    Frames("mode select, versus lit", 60);
    Kill(select);
    amCreditExit();
    ModeSelectConfigureCredits(1, 2, 1);
    select = TGameModeSelectCtrl::Create(m_root);
    Frames("mode select, story a credit short", 120);
    EXPECT_TRUE(Read("CREDITS NEEDED"));
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    Frames("mode select, the coin in", 120);
    m_readings.clear();
    Frames("mode select, story open", 10);
    EXPECT_FALSE(Read("CREDITS NEEDED"));
    EXPECT_TRUE(Read("STORY"));
    Kill(select);
    ExpectNoFault();
}

TEST_P(ScreenText, TheCharacterAndPracticeSelects) {
    SetStatus(GAME_STATUS_VERSUS, 0);  // story play: the practice select follows
    auto* ctrl = TGamePlayerSelectCtrl::Create(m_root, nullptr);
    Frames("character select", 90);
    int32_t r[4];
    SelectSlotRect(2, CBackupMgr::IsNarrowScreen() != 0, r);
    Aim((r[0] + r[2]) / 2, (r[1] + r[3]) / 2, false);
    Frames("character select, slot 2", 30);
    Aim((r[0] + r[2]) / 2, (r[1] + r[3]) / 2, true);
    Frames("character select, slot 2", 2);
    Aim((r[0] + r[2]) / 2, (r[1] + r[3]) / 2, false);
    Frames("character select, confirmed", 200, [ctrl] { return ctrl->GetState() >= 4; });
    EXPECT_EQ(ctrl->GetState(), 4) << "the practice select";
    Frames("practice select", 60);
    Aim(X(480), Y(240), false);
    Frames("practice select, right half", 60);
    // Each half says what it does (neither label under a panel: see the faults).
    for (const char* label : {"PRACTICE FIRST", "PRACTICE", "LEARN TO PLAY", "NO PRACTICE", "START THE STORY"})
        EXPECT_TRUE(Read(label)) << label;
    Kill(ctrl);
    ExpectNoFault();
}

TEST_P(ScreenText, TheContinueAndTheGameOver) {
    auto* cont = TGameContinue::Create(m_root);
    Frames("continue", 700, [cont] { return (cont->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; });
    Kill(cont);
    Load(HUD_SPR_BANK);
    THudMgr::Create(m_root);
    Fade_Reset();  // the continue's closing fade is over
    auto* over = TGameOver::Create(m_root, 0);
    Frames("game over", 400, [over] { return (over->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; });
    EXPECT_TRUE(Read("GAME OVER"));
    Kill(over);
    THudMgr::Delete();
    ExpectNoFault();
}

TEST_P(ScreenText, TheOutline) {
    auto* outline = TGameOutline::Create(m_root);
    Frames("outline", 900, [outline] { return (outline->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; });
    Kill(outline);
    ExpectNoFault();
}

// The fight's HUD timer running out under the round's banner, the ten
// seconds' warning, a hit with its combo count, then time up with the
// count's last digit, as the game's judge shows it; over the HUD's corner
// (the cabinet icon, the own portrait, a full bullet row) where the HUD
// build places them; the play-time overlay and the cover's LEFT guide; the
// move guides drawn where their art stands (HIT, MOVE and GO), all at once,
// as the tutorial's Hide lesson leaves them when it shows the move list again.
TEST_P(ScreenText, TheFightOverlays) {
    Load(HUD_SPR_BANK);
    Load(SPR_MISSION_BANK);
    THudMgr::Create(m_root);
    HudCorner();
    const TCSprInfo atItsArt = {0.0f, 0.0f, 5000.0f};
    new MoveGuide(m_root, &atItsArt, SPR_HUD_BANK, 76, 112, 119, true);
    new MoveGuide(m_root, &atItsArt, SPR_HUD_BANK, 77, 112, 119, true);
    new MoveGuide(m_root, &atItsArt, SPR_MISSION_BANK, 6, 28, 35, true);
    GameTimerSetLimit(12.0f);
    GameTimerStart();
    const TCSprInfo origin = {0.0f, 0.0f, 2000.0f};
    const int32_t record[1] = {1};
    THudMgr::Get()->Place(new TCSprTimer(THudMgr::Get(), &origin, record, 1), HUD_SLOT_TIMER, HUD_LIST_TIMER);
    const auto mark = [this](int32_t kind) {
        const TCSprInfo place{0.0f, 0.0f, 5000.0f};
        return new TCSprTarget(m_root, &place, &kind);
    };
    // The play-time overlay in its frame, and the cover's LEFT guide beside
    // it. No text is drawn under a texel a pixel.
    Load(BATTLE_HUD_BANK);
    TBattleHud::Create(m_root)->Show();
    float guide[4];
    HudMovePlacement(0, guide);
    const TCSprInfo left = {guide[0], guide[1], guide[2]};
    new MoveGuide(m_root, &left, SPR_HUD_BANK, 29, 115, 122, false);
    MlTask* banner = new TCSprBattleBanner(m_root, 1);
    m_check = [this] { return m_recorder->SmallTextFaults(); };
    Frames("round 1", 120);
    ExpectPlayTimeOnItsFrame();
    banner->Kill();
    // Both sides low on life from here on: the own and the rival's DANGER
    // (placed as the HUD build places them) with the marks that follow.
    ASSERT_GT(LifeBullet::GetMaxLife1P(), 0);
    LifeBullet::SetLife1P(1);
    LifeBullet::SetLife2P(1);
    PlayerSync::Exchange();
    const TCSprInfo atOrigin = {0.0f, 0.0f, 3100.0f};
    for (const int32_t kind : {8, 9}) {
        const int32_t gauge[5] = {kind, 0, 0, 0, 0};
        THudMgr::Get()->Place(new TCSprGauge(THudMgr::Get(), &atOrigin, gauge, 0),
                              kind == 8 ? HUD_SLOT_OWN_GAUGE8 : HUD_SLOT_OPP_GAUGE9, HUD_LIST_GAUGE);
    }
    MlTask* warning = mark(27);
    Frames("ten seconds left, both sides in danger", 120);
    int dangers = 0;
    for (const ScreenTextRecorder::Text& t : m_recorder->Texts()) dangers += t.text == "DANGER" ? 1 : 0;
    EXPECT_EQ(dangers, 2) << "the danger marks; read: " << m_recorder->Reading();
    warning->Kill();
    MlTask* hit = mark(0);
    MlTask* combo = mark(26);
    Frames("a hit and its combo", 60);
    hit->Kill();
    combo->Kill();
    Frames("the count", 660, [] { return GameTimerGetElapsed() >= GameTimerGetLimit(); });
    // The end marks stand on their band: over a bright view (a subway
    // train's lit end in scene 78) the bare yellow TIME UP lost its T.
    m_check = [this] {
        std::vector<std::string> faults = m_recorder->SmallTextFaults();
        for (std::string& f : m_recorder->OffPanelFaults({}))
            for (const char* endMark : {"TIME UP", "WIN", "LOSE", "DRAW"})
                if (f.rfind(std::string("\"") + endMark + "\"", 0) == 0) faults.push_back(f);
        return faults;
    };
    MlTask* timeUp = mark(JUDGE_MARK_TIME_OUT);
    Frames("time up", 150);
    EXPECT_TRUE(Read("TIME UP"));
    EXPECT_TRUE(Read("LEFT"));
    for (const char* guide : {"HIT", "MOVE", "GO"}) EXPECT_TRUE(Read(guide)) << guide;
    timeUp->Kill();
    for (int32_t kind : {JUDGE_MARK_END, JUDGE_MARK_MATCH_WON, JUDGE_MARK_MATCH_LOST, JUDGE_MARK_NO_WINNER}) {
        MlTask* end = mark(kind);
        Frames("the end mark " + std::to_string(kind), 90);
        end->Kill();
    }
    THudMgr::Delete();
    Frames("after the fight", 2);
    m_check = nullptr;
    ExpectNoFault();
}

// The practice's marks as its lessons show them: the title, a lesson's
// instruction; the lesson met (GOOD and CLEAR) and the next instruction;
// the practice's end (its banner with FINISH) while the last CLEAR shows.
TEST_P(ScreenText, ThePracticesMarks) {
    Load(HUD_SPR_BANK);
    THudMgr::Create(m_root);
    HudCorner();
    Load(PRACTICE_BANK);
    HyTexture* texture = SprTextureFromBank(PRACTICE_BANK, PRACTICE_TEXTURE_ITEM);
    std::unique_ptr<CSprTexList> list(SprTaskNewTexList(PRACTICE_BANK, PRACTICE_TEXLIST_ITEM, PRACTICE_TEXTURE_ITEM));
    const auto sprite = [&](int32_t item, bool oneShot, float linger) {
        const PracticeSpriteSpec spec{item, 3000, false, true, oneShot, oneShot, linger};
        return TPracticeSprite::Create(m_root, PRACTICE_BANK, texture, list.get(), spec);
    };
    TPracticeSprite* title = TPracticeSprite::Create(m_root, PRACTICE_BANK, texture, list.get(),
                                                     {29, 2000, true, false, false, false, -1.0f});
    TPracticeSprite* instruction = sprite(3, false, -1.0f);
    Frames("a lesson", 60);
    instruction->Close();
    sprite(2, true, 60.0f);
    TPracticeSprite* result = sprite(4, false, -1.0f);
    Frames("the lesson met", 60);
    instruction = sprite(5, false, -1.0f);
    Frames("the next lesson", 60);
    instruction->Close();
    MlTask* banner = TPracticeBanner::Create(m_root, 2);
    Frames("the practice's end", 240);
    EXPECT_TRUE(Read("GOOD"));
    EXPECT_TRUE(Read("FINISH"));
    for (MlTask* t : {static_cast<MlTask*>(title), static_cast<MlTask*>(result), banner}) t->Kill();
    THudMgr::Delete();
    Step();
    Step();
    ExpectNoFault();
}

// A story stage's closing text (cleared or not, of an unscored or a scored
// stage) as the stage result shows it: at the marks' placement, over the
// HUD whose countdown ran out (a special mission ends so, its last digit
// kept).
TEST_P(ScreenText, TheStageTexts) {
    Load(HUD_SPR_BANK);
    HudAtTheEnd();
    Load(SPR_MISSION_BANK);
    for (int32_t kind = 0; kind < SPR_MISSION_STRING_KINDS; ++kind) {
        const int32_t record[2] = {kind, 0};
        MlTask* text = new TCSprMissionString(m_root, kJudgeMarkPlacement, record);
        Frames("stage text " + std::to_string(kind), 120);
        text->Kill();
        Step();
    }
    EXPECT_TRUE(Read("MISSION CLEAR"));
    EXPECT_TRUE(Read("MISSION FAILED"));
    THudMgr::Delete();
    Step();
    Step();
    ExpectNoFault();
}

// A stage's end as the game main hands it to the stage prologue, over the
// HUD whose countdown ran out: a mission cleared (MISSION CLEAR and the
// mission tally's page, the first try), a special mission's end (MISSION
// COMPLETE, the tally's final page of seconds lasted, a point gained), a
// mission lost on time (TIME UP, MISSION FAILED, the point lost and the
// notice of the points left) and the practice's end (its FINISH banner).
// Each page's values stand on their rows.
TEST_P(ScreenText, TheStageEnds) {
    struct Case {
        const char* screen;
        bool scored;  // the scene's flag bit 0: a scored stage, the final page
        int32_t record[STAGE_RESULT_WORDS];
        const char* words;
    };
    // cleared, text, prologue, time out, page, mission info, points, event,
    // play runs, lives 1 and 2, column, banner
    const Case cases[] = {
        {"a mission cleared", false, {1, 1, 0, 0, 1, 0, 0, 0, 0, 60, 60, 2, 0}, "MISSION CLEAR"},
        {"a special mission's end", true, {1, 2, 0, 0, 1, 0, 1, 0, 0, 60, 60, 3, 0}, "MISSION COMPLETE"},
        {"a mission lost on time", false, {0, 1, 0, 1, 0, 0, -1, 0, 0, 60, 60, 2, 0}, "POINT LOST"},
        {"the practice's end", false, {1, 0, 0, 0, 1, 0, 0, 0, 0, 60, 60, 0, 2}, "FINISH"},
    };
    int32_t scenes[2] = {-1, -1};  // an unscored and a scored scene
    for (int32_t n = 0; n < 400 && (scenes[0] < 0 || scenes[1] < 0); ++n)
        if (SceneGetRecord(n) != nullptr) scenes[SceneGetFlags(n) & 1] = n;
    ASSERT_GE(scenes[0], 0);
    ASSERT_GE(scenes[1], 0);
    const int32_t oldScene = GetSceneNo();
    const ScoreState savedScore = ScoreStateGet();
    ScoreState& score = ScoreStateGet();
    for (SStageScore& r : score.records) r = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    score.records[0] = {scenes[0], 1, 300, 200, 1, 500, 1, 5000, 6000};
    score.special = {scenes[1], -1, 1, 20, 26, 13000, 20000, 33000};
    score.recordIndex = 0;
    // The value digits a cell apart.
    const std::vector<ScreenTextRecorder::RowValue> rows = {{"TRY", "1"}, {"SECONDS", "2 6 2 0"}};
    m_check = [this, &rows] {
        std::vector<std::string> faults = m_recorder->RowValueFaults(rows);
        for (std::string& f : m_recorder->SmallTextFaults()) faults.push_back(std::move(f));
        return faults;
    };
    Load(HUD_SPR_BANK);
    Load(SPR_MISSION_BANK);
    Load(PRACTICE_BANK);
    ASSERT_NE(Result::CreateResource(m_root), nullptr);
    for (const Case& c : cases) {
        SetSceneNo(scenes[c.scored ? 1 : 0]);
        GameDataSetStatus(GAME_STATUS_MISSION_POINTS, 2);
        HudAtTheEnd();
        MlTask* prologue = TStagePrologue::Create(m_root, c.record);
        Frames(c.screen, 2000, [prologue] { return (prologue->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; });
        EXPECT_NE(prologue->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u) << c.screen;
        EXPECT_TRUE(Read(c.words)) << c.screen;
        Kill(prologue);
        THudMgr::Delete();
        Step();
    }
    for (const auto& r : rows) EXPECT_TRUE(Read(r.label)) << "the " << r.label << " row shown";
    m_check = nullptr;
    SetSceneNo(oldScene);
    score = savedScore;
    ExpectNoFault();
}

// The ending of a story game as the ending task shows it, first each
// character's epilogue: it tells his own story beside him (the third
// character's played to its end frame, the others skipped by START once
// shown).
TEST_P(ScreenText, TheEpilogues) {
    const auto finished = [](const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; };
    const auto start = [](bool pressed) {
        InputFrame input{};
        input.extra1Pressed = pressed ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
    };
    for (int32_t character = 0; character < 6; ++character) {
        SetStatus(GAME_STATUS_CHARACTER, character);
        m_readings.clear();
        TEpilogue* epilogue = TEpilogue::Create(m_root);
        const std::string screen = "epilogue " + std::to_string(character);
        const bool whole = character == 2;
        int frames = 0;
        // The panels drawn early and late: the page moves (a still page
        // for half a minute read as a stall).
        std::vector<std::array<float, 4>> early, late;
        const auto boxes = [this] {
            std::vector<std::array<float, 4>> b;
            for (const DrawnPanel& p : m_recorder->Panels()) b.push_back({p.x0, p.y0, p.x1, p.y1});
            return b;
        };
        Frames(screen, whole ? 4000 : 150, [&] {
            if (epilogue->GetState() == 3 && ++frames == 120) early = boxes();
            if (frames == 1200) late = boxes();
            return finished(epilogue);
        });
        if (!whole) {
            start(true);
            Frames(screen + ", skipped", 10, [&] { return finished(epilogue); });
            start(false);
        }
        ASSERT_NE(epilogue->GetInfo(), nullptr) << screen;
        EXPECT_TRUE(finished(epilogue)) << screen;
        if (whole) {
            EXPECT_GE(frames, int(epilogue->GetInfo()->endFrame) - 2) << screen << " plays to its end frame";
            EXPECT_FALSE(early.empty()) << screen;
            EXPECT_NE(early, late) << screen << " moves";
        }
        const std::string name = std::string("FIGHTER ") + char('A' + SelectSlotOfCharacter(character));
        for (const std::string& words : {std::string("EPILOGUE"), name, std::string("THE LAST DUEL IS WON")})
            EXPECT_TRUE(Read(words)) << screen << " tells \"" << words << "\"; read: " << ::testing::PrintToString(m_readings);
        Kill(epilogue);
    }
    ExpectNoFault();
}

// The story prologue that some missions open with while the stage loads
// (a quarter of a minute): it tells its story and its page moves (a still
// navy page read as a stall before those missions).
TEST_P(ScreenText, TheStoryPrologue) {
    SetStatus(GAME_STATUS_CHARACTER, 3);
    auto* prologue = Prologue::TRoot::Create(m_root);
    std::vector<std::array<float, 4>> early, late;
    const auto boxes = [this] {
        std::vector<std::array<float, 4>> b;
        for (const DrawnPanel& p : m_recorder->Panels()) b.push_back({p.x0, p.y0, p.x1, p.y1});
        return b;
    };
    int frame = 0;
    Frames("prologue", 1200, [&] {
        if (++frame == 300) early = boxes();
        if (frame == 600) late = boxes();
        return (prologue->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    });
    for (const char* words : {"PROLOGUE", "A NEW DUEL BEGINS"})
        EXPECT_TRUE(Read(words)) << words << "; read: " << ::testing::PrintToString(m_readings);
    EXPECT_FALSE(early.empty());
    EXPECT_NE(early, late) << "the prologue's page moves";
    Kill(prologue);
    ExpectNoFault();
}

// Then the staff roll: its movie rolls the credits, white lines on black
// (read from the picture twice while it runs), and the end card follows.
TEST_P(ScreenText, TheStaffRoll) {
    TMovieTask::Create(m_root);  // as the game's root keeps it
    auto* staff = Staff::TRoot::Create(m_root);
    ASSERT_TRUE(StepUntil([staff] { return staff->GetState() == 3; }, 300));
    const auto finished = [staff] { return (staff->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; };
    // The movie runs on the clock: a frame's time each frame.
    int frame = 0;
    Frames("staff roll", 3000, [&] {
        m_clock.Advance(16667);
        if (++frame == 300 || frame == 600) {
            Shoot();
            ExpectCreditsRolling("staff roll, frame " + std::to_string(frame));
        }
        return finished();
    });
    EXPECT_TRUE(finished());
    EXPECT_TRUE(Read("THE END"));
    Kill(staff);
    ExpectNoFault();
}

SCREEN_PICTURE_MODES(ScreenText);

using PlayerNeverWaits = ScreenText;

// A story game that takes the practice, run by the game sequence from its
// first game (passed over) through the selects (finished with story and the
// practice chosen) to the practice: the sequence shows its introduction
// page before the practice, and no page on the way says versus, a draw or a
// second player.
TEST_P(PlayerNeverWaits, NoVersusPageInAStoryGame) {
    TGameSequence::Create(m_root);
    const auto finish = [](MlTask* task) { task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED); };
    ASSERT_TRUE(StepUntil([] { return TGameMain::Get() != nullptr; }, 10)) << "the first game";
    finish(TGameMain::Get());
    ASSERT_TRUE(StepUntil([] { return TGameSequence::Get()->GetModeSelect() != nullptr; }, 10));
    SetStatus(GAME_STATUS_VERSUS, 0);
    SetStatus(GAME_STATUS_PLAY_MODE, 0);
    finish(TGameSequence::Get()->GetModeSelect());
    ASSERT_TRUE(StepUntil([] { return TGameSequence::Get()->GetCharacterSelect() != nullptr; }, 10));
    TGameSequence::GetRecord()[GAME_RECORD_PRACTICE] = 1;
    finish(TGameSequence::Get()->GetCharacterSelect());
    ASSERT_TRUE(StepUntil([] { return TGameSequence::GetState() == 7; }, 10)) << "the practice's introduction";
    bool shown = false;
    Frames("before the practice", 900, [&shown] {
        const auto* intro = dynamic_cast<const ResultVS::TRoot*>(TGameSequence::Get()->GetVersusIntro());
        shown = shown || (intro != nullptr && intro->GetPhase() == ResultVS::TRoot::PHASE_SHOWING);
        return TGameSequence::GetState() != 7;  // the practice's introduction
    });
    EXPECT_TRUE(shown) << "the practice's introduction page";
    for (const char* words : {"VERSUS", "DRAW", "2P"})
        EXPECT_FALSE(Read(words)) << words << "; read: " << ::testing::PrintToString(m_readings);
    ExpectNoFault();
}

SCREEN_PICTURE_MODES(PlayerNeverWaits);

}  // namespace
