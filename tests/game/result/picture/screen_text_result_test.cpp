// Texts never cover texts on the result screens, in display modes 1 and 7
// (the ScreenText check of the flow's screens, here over the result
// screens' fixture): the stage result counting to its banner and the name
// entry taking a name, every frame's glyphs recorded where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <memory>
#include <set>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/app/app_task_system.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/result/name_entry/name_entry_element.h"
#include "game/result/name_entry/name_entry_flow.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "game/result/resource/result_resource.h"
#include "game/result/tally/result_tally.h"
#include "tests/game/result/picture/result_picture_fixture.h"
#include "tests/support/png_picture.h"
#include "tests/support/screen_text_recorder.h"
#include "tests/support/text_overlap.h"
#include "tools/formats/hud_spr_banks.h"
#include "tools/formats/name_entry_banks.h"

namespace {

class ScreenText : public ResultPicture {
protected:
    // SCREEN_TEXT_PICTURES=<folder>: a picture of each case's last frame
    // there (shaded then), for a person to look at.
    ScreenText() { m_unshaded = std::getenv("SCREEN_TEXT_PICTURES") == nullptr; }
    void SetUp() override {
        ResultPicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The game's own root (its warning screen) stays out of the frames.
        m_previous = AppGetTaskSystem(0);
        AppSetTaskSystem(0, &m_empty);
        m_recorder = std::make_unique<ScreenTextRecorder>(m_width, m_height);
    }
    void TearDown() override {
        m_recorder.reset();
        if (m_previous != nullptr) AppSetTaskSystem(0, m_previous);
        ResultPicture::TearDown();
    }
    // A frame with the test's tasks drawn; its texts checked.
    void DrawnStep(const char* screen) {
        m_recorder->NewFrame();
        m_system->RunPrepare();
        m_system->RunMain();
        m_system->RunDraw();
        Frame();
        EndFrame();
        m_faults.Add(screen, m_frame, m_recorder->Faults());
        m_faults.Add(screen, m_frame, m_recorder->StandInFaults());
        m_faults.Add(screen, m_frame, MarksOffTheirRows());
        m_faults.Add(screen, m_frame, m_recorder->RowValueFaults(m_rows));
        for (const ScreenTextRecorder::Text& t : m_recorder->Texts())
            if (t.text.rfind("STAGE ", 0) == 0 && t.text.size() == 7 && !m_recorder->RowReading(t.text).empty())
                m_stageRows.insert(t.text);
        ++m_frame;
    }
    // A number's marks (quads smaller than a glyph) stand at the foot of the
    // digits beside them (the thousands mark) or reach their top (the time's
    // strokes); a mark in the upper half of a text's row that does not is
    // another row's, drawn on it.
    std::vector<std::string> MarksOffTheirRows() const {
        std::vector<std::string> faults;
        for (const DrawnPanel& p : m_recorder->Panels()) {
            if (p.x1 - p.x0 >= 10.0f || p.y1 - p.y0 >= 12.0f) continue;
            for (const ScreenTextRecorder::Text& t : m_recorder->Texts()) {
                const bool beside = p.x1 > t.x0 - 4.0f && p.x0 < t.x1 + 4.0f;
                const bool onRow = p.y1 > t.y0 && p.y0 < t.y1;
                const bool stroke = p.y0 <= t.y0 + 1.0f;
                if (beside && onRow && !stroke && (p.y0 + p.y1) / 2.0f < (t.y0 + t.y1) / 2.0f)
                    faults.push_back("a mark at (" + std::to_string(int(p.x0)) + ", " + std::to_string(int(p.y0)) +
                                     ") stands in the upper half of \"" + t.text + "\"");
            }
        }
        return faults;
    }
    // The countdown's box and the name's panel (the least panels its TIME
    // and PLAYER stand on) beside the letter keys, not among or under them.
    void ExpectThePanelsBesideTheKeys() const {
        NameEntryRect keys = NameEntryButtonRect(0, Scale());
        for (int32_t b = 1; b < NameEntry::BUTTONS; ++b) {
            const NameEntryRect r = NameEntryButtonRect(b, Scale());
            keys = {std::min(keys.x0, r.x0), std::min(keys.y0, r.y0), std::max(keys.x1, r.x1), std::max(keys.y1, r.y1)};
        }
        const InkBox grid = {keys.x0, keys.y0, keys.x1, keys.y1};
        for (const char* label : {"TIME", "FIGHTER"}) {
            const DrawnPanel* least = nullptr;
            for (const ScreenTextRecorder::Text& t : m_recorder->Texts()) {
                if (t.text.rfind(label, 0) != 0 || t.text.find("ATTACK") != std::string::npos) continue;
                for (const DrawnPanel& p : m_recorder->Panels()) {
                    if (p.x0 > t.x0 || p.y0 > t.y0 || p.x1 < t.x1 || p.y1 < t.y1) continue;
                    if (least == nullptr || (p.x1 - p.x0) * (p.y1 - p.y0) < (least->x1 - least->x0) * (least->y1 - least->y0))
                        least = &p;
                }
            }
            ASSERT_NE(least, nullptr) << label << "'s panel; read: " << m_recorder->Reading();
            const InkBox box = {least->x0, least->y0, least->x1, least->y1};
            EXPECT_FALSE(InkOverlaps(box, grid))
                << label << "'s panel at " << BoxText(box) << " stands among the keys at " << BoxText(grid);
        }
    }
    void KeepPicture(const char* name) {
        const char* folder = std::getenv("SCREEN_TEXT_PICTURES");
        if (folder == nullptr) return;
        m_system->RunDraw();
        Frame();
        const std::vector<uint8_t> rgba = ReadBack(0, 0, m_width, m_height);
        EndFrame();
        std::vector<uint8_t> rgb(size_t(m_width) * size_t(m_height) * 3);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3 + size_t(c)] =
                        rgba[(size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)) * 4 + size_t(c)];
        WritePngPicture(std::string(folder) + "/" + std::to_string(m_mode) + "-" + name + ".png", rgb, m_width, m_height);
    }
    void ExpectNoFault() {
        for (const std::string& f : m_faults.Take()) ADD_FAILURE() << f;
    }
    CAppTaskSystem m_empty;
    CAppTaskSystem* m_previous = nullptr;
    std::unique_ptr<ScreenTextRecorder> m_recorder;
    FrameFaults m_faults;
    // The thousands mark of the row's number (the small quad between its
    // digits) as a reader takes it: "," when it reaches below the digits,
    // "." when it stands within them; empty when there is none.
    std::string ThousandsMark(const std::string& label) const {
        for (const ScreenTextRecorder::Text& l : m_recorder->Texts()) {
            if (l.text != label) continue;
            for (const ScreenTextRecorder::Text& t : m_recorder->Texts()) {
                const float middle = (t.y0 + t.y1) / 2.0f;
                if (t.x0 <= l.x1 || middle <= l.y0 || middle >= l.y1) continue;
                for (const DrawnPanel& p : m_recorder->Panels()) {
                    if (p.x1 - p.x0 >= 10.0f || p.x0 < t.x0 || p.x1 > t.x1 || p.y0 < (t.y0 + t.y1) / 2.0f) continue;
                    return p.y1 > t.y1 + 1.0f ? "," : ".";
                }
            }
        }
        return {};
    }
    // The rows whose values the frames show.
    std::vector<ScreenTextRecorder::RowValue> m_rows;
    // The stage list's rows ("STAGE n") that some frame showed with a value.
    std::set<std::string> m_stageRows;
    int m_frame = 0;
};

// A stage of a mission (its first try) and a final mission (seconds lasted:
// 26 of 20): each page's values stand on their rows.
TEST_P(ScreenText, TheStageResultAndItsBanner) {
    ScoreState& s = ScoreStateGet();
    for (SStageScore& r : s.records) r = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    s.records[0] = {10, 1, 300, 200, 1, 500, 1, 10000, 11000};
    s.special = {11, -1, 1, 20, 26, 13000, 20000, 33000};
    s.recordIndex = 1;
    s.missionSlot = 2;
    s.results[2] = {1, 54321};
    m_rows = {{"TRY", "1"}, {"SECONDS", "2 6 2 0"}};  // the value digits a cell apart
    PowerOn();
    if (HasFatalFailure()) return;
    MlTask* root = Root();
    ASSERT_NE(Result::CreateResource(root), nullptr);
    Result::TStageTally* tally = Result::CreateStageTally(root, nullptr);
    for (int i = 0; i < 2000 && tally->GetBanner() == nullptr; ++i) DrawnStep("stage result");
    ASSERT_NE(tally->GetBanner(), nullptr);
    for (int i = 0; i < 120; ++i) DrawnStep("stage result's banner");
    KeepPicture("stage-result");
    ExpectNoFault();
}

// The name entry of a time attack (game mode 1) and of a score attack (its
// score list's numbers with their thousands marks): the screen up to the
// letter panel, two letters shot, then END. The name's places are marked:
// after each shot the cursor mark stands under the place the next letter
// goes to.
TEST_P(ScreenText, TheNameEntry) {
    PowerOn();
    if (HasFatalFailure()) return;
    // The countdown's art, which the game keeps loaded from its start.
    static const char kRequester[] = "ScreenText.TheNameEntry";
    ASSERT_EQ(DataBank_RequestLoad(kRequester, HUD_SPR_BANK), 1);
    for (int i = 0; i < 300 && !DataBank_IsReady(HUD_SPR_BANK); ++i) {
        Frame();
        EndFrame();
    }
    ASSERT_TRUE(DataBank_IsReady(HUD_SPR_BANK));
    for (const uint8_t gameMode : {1, 0}) {
        SCOPED_TRACE(gameMode == 1 ? "time attack" : "score attack");
        const std::string screen = gameMode == 1 ? "time attack's name entry" : "score attack's name entry";
        const uint8_t chara = 2;
        PlayerSync::WriteStatus(&gameMode, 1, 1, 0);
        PlayerSync::WriteStatus(&chara, 9, 1, 0);
        // A time that ranks, a score that ranks first among the character's.
        for (int32_t s = 0; s < 9; ++s) {
            ScoreStateGet().slotValues[s] = 7000 + 1111 * s;
            ScoreStateGet().results[s] = {1, 31000 + 1111 * s};
        }
        MlTask* root = Root();
        MlTask* timer = TGameTimer::Create(root);
        TNameEntryFlow* flow = NameEntryCreateFlow(root);
        ASSERT_NE(flow, nullptr);
        m_stageRows.clear();
        for (int i = 0; i < 3000 && flow->GetState() < 7; ++i) DrawnStep(screen.c_str());
        ASSERT_EQ(flow->GetState(), 7);
        // The results list names its stages, each with its value (eight
        // times, or nine scores and then their grades) beside it; the panel
        // names the character as the select does, and its TOTAL reads the
        // game's total, a score's thousands marked with a comma.
        EXPECT_EQ(m_stageRows.size(), gameMode == 1 ? 8u : 9u) << ::testing::PrintToString(m_stageRows);
        std::set<std::string> named;  // and so while the finished list stays
        for (const ScreenTextRecorder::Text& t : m_recorder->Texts())
            if (t.text.rfind("STAGE ", 0) == 0 && t.text.size() == 7 && !m_recorder->RowReading(t.text).empty())
                named.insert(t.text);
        EXPECT_EQ(named, m_stageRows) << "read: " << m_recorder->Reading();
        const std::string fighter = std::string("FIGHTER ") + char('A' + SelectSlotOfCharacter(chara));
        EXPECT_TRUE(m_recorder->Drawn(fighter)) << fighter << "; read: " << m_recorder->Reading();
        const std::string total = m_recorder->RowReading("TOTAL");
        EXPECT_FALSE(total.empty()) << "TOTAL shows no value; read: " << m_recorder->Reading();
        if (gameMode == 0) {
            // 279000 + 1111 x 36 = 318996, its digits a cell apart.
            std::string digits = total;
            digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
            EXPECT_EQ(digits, "318996") << "TOTAL reads \"" << total << "\"";
            std::string marks;
            for (const DrawnPanel& p : m_recorder->Panels())
                if (p.x1 - p.x0 < 10.0f) marks += " " + BoxText({p.x0, p.y0, p.x1, p.y1});
            EXPECT_EQ(ThousandsMark("TOTAL"), ",") << "small quads:" << marks << "; texts: " << m_recorder->Reading();
        }
        ASSERT_NE(flow->GetEntryPanel(), nullptr);
        for (int i = 0; i < 60 && flow->GetEntryPanel()->GetState() != TNameEntryElement::STATE_RUNNING; ++i)
            DrawnStep(screen.c_str());
        const NameEntry::SInfoSpr* info = NameEntryGetInfo();
        ASSERT_NE(info, nullptr);
        for (int button : {0, 1}) {
            ShootNameEntryButton(button, [&] { DrawnStep((screen + ", a letter shot").c_str()); });
            int32_t cursor = -1;
            NameEntryGetCursor(&cursor);
            const float x = info->Float(NameEntry::INFO_NAME + 2 * cursor);
            const float y = info->Float(NameEntry::INFO_NAME + 2 * cursor + 1);
            bool marked = false;
            for (const DrawnPanel& p : m_recorder->Panels())
                marked = marked || (std::fabs(p.x0 - x) < 4.0f && p.y0 > y && p.y0 < y + 80.0f * Scale());
            EXPECT_TRUE(marked) << "no mark under place " << cursor << " at (" << x << ", " << y << ")";
        }
        ExpectThePanelsBesideTheKeys();
        char name[2] = {0, 0};
        NameEntryGetChar(0, &name[0]);
        NameEntryGetChar(1, &name[1]);
        EXPECT_EQ(std::string(name, 2), "AB") << "the two letters shot";
        ShootNameEntryButton(NameEntry::END_BUTTON, [&] { DrawnStep((screen + ", END").c_str()); });
        for (int i = 0; i < 120; ++i) DrawnStep((screen + ", the name stored").c_str());
        KeepPicture(gameMode == 1 ? "time-attack-name-entry" : "score-attack-name-entry");
        flow->Kill();
        timer->Kill();
        for (int i = 0; i < 3; ++i) DrawnStep("after the name entry");
    }
    DataBank_RequestRelease(kRequester, HUD_SPR_BANK);
    ExpectNoFault();
}

SCREEN_PICTURE_MODES(ScreenText);

}  // namespace
