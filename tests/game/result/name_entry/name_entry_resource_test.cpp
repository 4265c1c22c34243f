/*
 * Drives the name entry's resource from creation to its end and checks the free functions that
 * work through it. Those functions take no resource pointer, so their answers turn on the state of
 * the one resource made by CreateResource. The drawing tests first bring it to ready, run a draw
 * call inside a probe task, and read back the glyphs or places recorded. The last test reads the
 * layout records without the fixture.
 */
#include <string>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

#include "tests/game/result/name_entry/name_entry_fixture.h"

namespace {

using NameEntry::TResource;

TEST_F(NameEntryTest, OperationsWaitForTheResource) {
    TResource* r = NameEntry::CreateResource(m_root, &NameEntry::kInfoHome);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(NameEntry::CreateResource(m_root, &NameEntry::kInfoSmall), r);  // no second one
    EXPECT_EQ(r->GetState(), TResource::STATE_LOADING);
    EXPECT_EQ(NameEntryIsReady(), 0);
    EXPECT_EQ(NameEntryPutLetter('A'), 0);
    EXPECT_EQ(NameEntryPutAlphabetLetter(0), 1);  // a valid index answers 1, writing nothing
    EXPECT_EQ(NameEntryPutAlphabetLetter(30), 0);
    EXPECT_EQ(NameEntrySetValue(5), 0);
    EXPECT_EQ(NameEntryDrawDigit(1, nullptr, nullptr), 0);
    EXPECT_EQ(NameEntryGetInfo(), nullptr);

    ASSERT_EQ(ReadyResource(), r);
    char c = 0;
    EXPECT_EQ(NameEntryGetChar(0, &c), 1);
    EXPECT_EQ(c, ' ');  // nothing was written while loading
    EXPECT_EQ(NameEntryGetInfo(), &NameEntry::kInfoHome);
    EXPECT_NE(NameEntryGetScene(), nullptr);
    // Index 26 follows the 26 letters and gives '.', which lands in place 0 because the calls made
    // while loading did not move the cursor.
    EXPECT_EQ(NameEntryPutAlphabetLetter(26), 1);
    EXPECT_EQ(NameEntryGetChar(0, &c), 1);
    EXPECT_EQ(c, '.');
    EXPECT_EQ(NameEntrySetValue(123), 1);
    EXPECT_EQ(NameEntrySetPosition(256), 1);
    EXPECT_EQ(NameEntryGetValue(), 123);
    EXPECT_EQ(NameEntryClearResult(), 1);
    EXPECT_EQ(NameEntryGetValue(), 0);
    EXPECT_EQ(NameEntryGetPosition(), 0);

    // A frame runs between the kill and the lookup; GetResource is expected to answer null after
    // it.
    r->Kill();
    Frame();
    EXPECT_EQ(NameEntry::GetResource(), nullptr);
    EXPECT_EQ(NameEntryIsReady(), 0);
}

TEST_F(NameEntryTest, AMissingTextureListFailsTheResource) {
    // Written before the resource is created, so that its load meets the bank without the list.
    WriteBankWithout(NameEntry::kInfoHome.Int(NameEntry::INFO_TEX_LIST_ITEM));
    TResource* r = NameEntry::CreateResource(m_root, &NameEntry::kInfoHome);
    // Ends at the first state not below STATE_READY; the 30 frame limit turns a stuck load into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 30 && r->GetState() < TResource::STATE_READY; ++i) Frame();
    EXPECT_EQ(r->GetState(), TResource::STATE_FAILED);
    EXPECT_TRUE(Finished(r));
    EXPECT_EQ(NameEntryIsReady(), 0);
}

TEST_F(NameEntryTest, DrawingShowsTheRightGlyphs) {
    ASSERT_NE(ReadyResource(), nullptr);
    struct Case {
        const char* what;
        std::function<void()> draw;
        // The expected glyphs in drawing order, '|' standing for a mark. Times count hundredths:
        // 599999 = 99 x 6000 + 5999, so 99, 59, 99, with the three marks after the six digits.
        // Scores have no leading zeros and get their mark in place from 1000 up.
        std::string glyphs;
    };
    const Case cases[] = {
        {"time 599999", [] { NameEntryDrawTime(599999, nullptr, nullptr); }, "995999|||"},
        {"time 6000", [] { NameEntryDrawTime(6000, nullptr, nullptr); }, "010000|||"},
        {"score 9", [] { NameEntryDrawStageScore(9, nullptr, nullptr); }, "9"},
        {"score 10000", [] { NameEntryDrawStageScore(10000, nullptr, nullptr); }, "10|000"},
        {"score 999", [] { NameEntryDrawStageScore(999, nullptr, nullptr); }, "999"},
        {"score 1000", [] { NameEntryDrawStageScore(1000, nullptr, nullptr); }, "1|000"},
        {"blank letter", [] { EXPECT_EQ(NameEntryDrawLetter(' ', nullptr, nullptr), 0); }, ""},
        {"letters", [] {
             NameEntryDrawLetter('Q', nullptr, nullptr);
             NameEntryDrawLetter('Z', nullptr, nullptr);
             NameEntryDrawLetter('!', nullptr, nullptr);
         }, "QZ|"},
        {"digit out of range", [] { EXPECT_EQ(NameEntryDrawDigit(10, nullptr, nullptr), 0); }, ""},
        {"stage grades", [] {
             // Grades 0 and 5 draw S and E; 6 is refused and must leave no glyph between them.
             NameEntryDrawStageGrade(0, nullptr, nullptr);
             EXPECT_EQ(NameEntryDrawStageGrade(6, nullptr, nullptr), 0);
             NameEntryDrawStageGrade(5, nullptr, nullptr);
         }, "SE"},
    };
    for (const Case& c : cases) {
        auto* probe = new NameEntryDrawProbe(m_root, c.draw);
        DrawnLists();
        EXPECT_EQ(RecordedGlyphs(), c.glyphs) << c.what;
        // The probe goes before the next case starts, or its glyphs would mix with that case's.
        probe->Kill();
        Frame();
    }
}

TEST_F(NameEntryTest, TimePiecesSitAtTheirOffsets) {
    ASSERT_NE(ReadyResource(), nullptr);
    QvMatrix base;
    qvMtxTranslateXYZ(&base, &kQvMtxIdentity, 100.0f, 50.0f, 0.0f);
    // The lambda holds base by reference, so base must outlive the probe's last draw.
    auto* probe = new NameEntryDrawProbe(m_root, [&] { NameEntryDrawTime(0, &base, nullptr); });
    DrawnLists();
    const auto places = RecordedPlaces();
    ASSERT_EQ(places.size(), 9u);
    const NameEntry::SInfoSpr& info = NameEntry::kInfoHome;
    // The minute mark's block sits inside its cell: compare the digits only.
    for (int i = 0; i < 6; ++i) {
        // Measuring from the first digit cancels the base matrix's shift of 100.
        EXPECT_FLOAT_EQ(places[size_t(i)].first - places[0].first,
                        info.Float(NameEntry::INFO_TIME_PIECES + 2 * i) - info.Float(NameEntry::INFO_TIME_PIECES));
    }
    probe->Kill();
}

// The places the three records are given: the countdown at (0, 30), (0, 63)
// on the small screen, and the name's three characters.
TEST(NameEntryInfo, TheRecordsHoldTheirGivenPlaces) {
    struct Given {
        const NameEntry::SInfoSpr* info;
        float timer[2], name[3], nameY;
    };
    // The small record halves the x places (755 to 377.5); its y places are halved and moved down
    // 48: 615 / 2 + 48 = 355.5 and 30 / 2 + 48 = 63.
    const Given given[] = {{&NameEntry::kInfoHome, {0, 30}, {755, 910, 1065}, 615},
                           {&NameEntry::kInfoOverseas, {0, 30}, {755, 910, 1065}, 615},
                           {&NameEntry::kInfoSmall, {0, 63}, {377.5f, 455, 532.5f}, 355.5f}};
    for (const Given& g : given) {
        EXPECT_EQ(g.info->Float(NameEntry::INFO_TIMER), g.timer[0]);
        EXPECT_EQ(g.info->Float(NameEntry::INFO_TIMER + 1), g.timer[1]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.info->Float(NameEntry::INFO_NAME + 2 * i), g.name[i]) << i;
            EXPECT_EQ(g.info->Float(NameEntry::INFO_NAME + 2 * i + 1), g.nameY) << i;
        }
    }
}

}  // namespace
