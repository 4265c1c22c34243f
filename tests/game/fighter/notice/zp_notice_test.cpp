// The notice machine: a text once per new cover for side 0, texts under the
// zoom for the other sides, NoteFreeze bounded by the notice time, and a
// base id outside the noticed array.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/fighter/parts/zp_serif.h"
#include "game/gimmick/base/gim_base.h"
#include "tests/support/test_hide_place.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/support/zoom_ctrl_scope.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

constexpr float kNoticeLength = 90.0f;  // word 100

class NoticeZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;
    void Enter(int32_t id) {
        m_action.Request(ActionRec(id));
        m_action.Step();
    }
    std::string Note() const { return GetNoticeMachine().GetCurrent().name; }
};

class Notice : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<CsdRecord> records = CsdSampleTable();
        records[0].noticeLength = kNoticeLength;
        const std::vector<uint8_t> bytes = CsdWrite(records);
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
        // Two worn covers of area 1 (rock walls with 30 hit points).
        for (int32_t id = 1; id <= 2; ++id) {
            auto cover =
                std::make_unique<TestHidePlace>(1, id, 13, QvVector4{10.0f * float(id), 0, 0, 1.0f},
                                           QvVector4{10.0f * float(id), 0, 20.0f, 1.0f});
            cover->SetType(1);
            cover->SetHp(30, 100);
            m_covers.push_back(std::move(cover));
        }
    }
    void TearDown() override {
        m_covers.clear();
        ZpTest::TearDown();
    }
    NoticeZp* MakeAt(int32_t side, int32_t base) {
        auto* zp = new NoticeZp(m_root, {0, 0, side, side, 1, 0, 0}, MotionFixture::BodySetup(),
                                &kTypeTable);
        zp->OnCreate();
        zp->Reset(Start(12, base));
        zp->Enter(BaseWait);
        return zp;
    }
    // Frames until the character's notice text changes; the texts it made.
    int CountTexts(NoticeZp* zp, int frames) {
        int texts = 0;
        CZpSerif* last = zp->GetNoticeText();
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (zp->GetNoticeText() != nullptr && zp->GetNoticeText() != last) ++texts;
            last = zp->GetNoticeText();
        }
        return texts;
    }

    std::vector<std::unique_ptr<CGimBase>> m_covers;
    ZoomCtrlScope m_zoom;
};

TEST_F(Notice, ANewCoverShowsTheTextOnceAndNeverAgain) {
    NoticeZp* zp = MakeAt(0, 1);
    EXPECT_EQ(zp->Note(), "CZp::NoteNone");
    Frame();
    EXPECT_TRUE(zp->IsNoticingGimmick());
    EXPECT_NE(zp->GetNoticeText(), nullptr);
    EXPECT_TRUE(zp->IsGimmickNoticed(1));
    EXPECT_FALSE(zp->IsGimmickNoticed(2));
    // The text stays for the notice time in base stance, then goes.
    EXPECT_EQ(CountTexts(zp, 100), 0);
    EXPECT_EQ(zp->Note(), "CZp::NoteNone");
    EXPECT_EQ(zp->GetNoticeText(), nullptr);
    // Leaving the cover and coming back shows nothing.
    zp->Enter(MoveLoop);
    EXPECT_EQ(CountTexts(zp, 5), 0);
    zp->Enter(BaseWait);
    EXPECT_EQ(CountTexts(zp, 20), 0);
    EXPECT_FALSE(zp->IsNoticingGimmick());
    // The other cover is new.
    zp->SetBase(2);
    zp->Enter(BaseWait);
    EXPECT_EQ(CountTexts(zp, 3), 1);
    EXPECT_TRUE(zp->IsGimmickNoticed(2));
}

TEST_F(Notice, Side0SpeaksAtCoversTheOthersUnderTheZoom) {
    const struct Case {
        int32_t side;
        bool zoom;
        const char* state;
        bool text;
    } cases[] = {
        {0, false, "CZp::NoteGimmick", true},
        {1, false, "CZp::NoteGimmick", false},
        {0, true, "CZp::NoteFreeze", false},
        {1, true, "CZp::NoteFreeze", true},
    };
    for (const Case& c : cases) {
        m_zoom.SetZoomActive(c.side, c.zoom);
        // Under the zoom the character stands away from its cover.
        NoticeZp* zp = MakeAt(c.side, 1);
        if (c.zoom) zp->Enter(MoveLoop);
        Frame();
        EXPECT_EQ(zp->Note(), c.state) << c.side << c.zoom;
        EXPECT_EQ(zp->GetNoticeText() != nullptr, c.text) << c.side << c.zoom;
        m_zoom.SetZoomActive(c.side, false);
        zp->Kill();
        m_system->DeleteKilled();
    }
}

TEST_F(Notice, AZoomOf200FramesFreezesForTheNoticeTimeThenAgain) {
    NoticeZp* zp = MakeAt(1, 0);
    zp->Enter(MoveLoop);
    m_zoom.SetZoomActive(1, true);
    std::vector<std::pair<std::string, int>> runs;
    for (int i = 0; i < 200; ++i) {
        Frame();
        if (runs.empty() || runs.back().first != zp->Note()) runs.push_back({zp->Note(), 0});
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 3u);
    // The frame it starts in, then 90 frames of its timer (word 100).
    EXPECT_EQ(runs[0], (std::pair<std::string, int>{"CZp::NoteFreeze", 91}));
    EXPECT_EQ(runs[1], (std::pair<std::string, int>{"CZp::NoteNone", 1}));
    EXPECT_EQ(runs[2].first, "CZp::NoteFreeze");
    m_zoom.SetZoomActive(1, false);
    Frame();
    EXPECT_EQ(zp->Note(), "CZp::NoteNone") << "the zoom is off";
    EXPECT_EQ(zp->GetNoticeText(), nullptr);
}

TEST_F(Notice, ABaseIdOutsideTheNoticedArrayCountsAsNoticed) {
    TestHidePlace far(1, 9, 13, {90.0f, 0, 0, 1.0f}, {90.0f, 0, 20.0f, 1.0f});
    far.SetType(1);
    far.SetHp(30, 100);
    NoticeZp* zp = MakeAt(0, 1);  // the array was made for three covers: ids 0..3
    zp->SetBase(9);
    zp->Enter(BaseWait);
    ASSERT_EQ(zp->GetBaseGimmick(), &far);
    EXPECT_TRUE(zp->IsGimmickNoticed(9));
    EXPECT_TRUE(zp->IsGimmickNoticed(-1));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(zp->IsNoticingGimmick());
}

}  // namespace
