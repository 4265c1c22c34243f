// What an operator sees of the network check and of the sorry screen in
// display modes 1 and 7, over a link in memory whose peer never answers:
// their lines drawn with the debug font of bank 96 where the screens place
// them, and the check's countdown going down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/debug_text/dbg_text.h"
#include "game/link/net_check/net_negotiation.h"
#include "game/link/screens/net_sorry_task.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tests/support/link_peer.h"

namespace {

constexpr int32_t kFontBank = 96;  // "alphabet_spr"

class NetScreenPicture : public ScreenPicture {
protected:
    void SetUp() override {
        ScreenPicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CBackupMgr::GetSettings()->communicationMode = 1;
        DataBank_RequestLoad(kRequester, kFontBank);
        ASSERT_TRUE(StepUntil([] { return DataBank_IsReady(kFontBank); }, 100));
        DbgTextCreate();
        ASSERT_EQ(DbgTextExists(), 1);
        LinkPeer::Get().SetState(CPrivateNetworkMgr::STATE_OFF);
        m_linked = true;
    }
    void TearDown() override {
        if (m_linked) {
            m_system.KillAll();
            m_system.DeleteKilled();
            LinkPeer::Get().SetState(0);
            DbgTextRelease();
            DataBank_RequestRelease(kRequester, kFontBank);
        }
        ScreenPicture::TearDown();
    }
    // Ink of a text line of `chars` characters from (x, y), in window
    // pixels of the screen's own layout (the font's advance and line
    // height: 10 and 16 on the narrow screen, 20 and 25 on the wide one).
    int LineInk(int x, int y, int chars) const {
        const bool narrow = m_width == 640;
        const int advance = narrow ? 10 : 20, height = narrow ? 16 : 25;
        int n = 0;
        for (int py = y; py < std::min(y + height, m_height); ++py)
            for (int px = x; px < std::min(x + chars * advance, m_width); ++px) {
                const uint8_t* c = At(px, py);
                n += c[0] > 150 || c[1] > 150 || c[2] > 150 ? 1 : 0;
            }
        return n;
    }
    // The ink of one character cell, as a mask.
    std::vector<bool> Cell(int x, int y) const {
        const bool narrow = m_width == 640;
        const int advance = narrow ? 10 : 20, height = narrow ? 16 : 25;
        std::vector<bool> mask;
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + advance; ++px) {
                const uint8_t* c = At(px, py);
                mask.push_back(c[0] > 150 || c[1] > 150 || c[2] > 150);
            }
        return mask;
    }
    bool m_linked = false;
};

// "CABINET ID - 1", four blank lines, "NETWORK CHECK - 9" counting down, and
// the probe counts at the foot; the peer never answers, so after ten
// seconds the check reads NG with its error.
TEST_P(NetScreenPicture, TheNetworkCheckShowsItsLinesAndCountsDown) {
    const bool narrow = m_width == 640;
    const int x = narrow ? 200 : 400, y = narrow ? 60 : 200, line = narrow ? 16 : 25;
    const int advance = narrow ? 10 : 20;
    MlTask* check = CNetNegotiationCreate(m_root);
    ASSERT_NE(check, nullptr);
    Step();
    Step();
    Shoot();
    EXPECT_GT(LineInk(x, y, 22), 60) << "CABINET ID";
    EXPECT_EQ(LineInk(x, y + line, 22), 0) << "a blank line";
    EXPECT_GT(LineInk(x, y + 5 * line, 22), 60) << "NETWORK CHECK";
    EXPECT_GT(LineInk(narrow ? 155 : 310, narrow ? 384 : 720, 28), 60) << "the probe counts";
    // The seconds' digit, 21 characters in: 9, then 8 a second later.
    const std::vector<bool> nine = Cell(x + 21 * advance, y + 5 * line);
    for (int i = 0; i < 60; ++i) Step();
    Shoot();
    EXPECT_NE(Cell(x + 21 * advance, y + 5 * line), nine) << "the countdown";
    // Ten seconds without an answer: NG.
    for (int i = 0; i < 560; ++i) Step();
    Shoot();
    EXPECT_GT(LineInk(x, y + 5 * line, 23), 60) << "NETWORK CHECK - NG";
    EXPECT_GT(LineInk(x, y + 9 * line, 8), 20) << "ERROR n";
}

// The sorry screen checks the link again: its countdown line where the
// screen places it, its digit going down.
TEST_P(NetScreenPicture, TheSorryScreenShowsItsCountdown) {
    const bool narrow = m_width == 640;
    const int x = narrow ? 220 : 430, y = narrow ? 400 : 680, advance = narrow ? 10 : 20;
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 1);
    ASSERT_TRUE(StepUntil([sorry] { return sorry->GetStateName() == std::string("CNetSorryTask::Check"); }, 60));
    Step();
    Shoot();
    EXPECT_GT(LineInk(x, y, 22), 60) << "NETWORK CHECK - 9";
    const std::vector<bool> nine = Cell(x + 21 * advance, y);
    for (int i = 0; i < 60; ++i) Step();
    Shoot();
    EXPECT_GT(LineInk(x, y, 22), 60);
    EXPECT_NE(Cell(x + 21 * advance, y), nine) << "the countdown";
}

SCREEN_PICTURE_MODES(NetScreenPicture);

}  // namespace
