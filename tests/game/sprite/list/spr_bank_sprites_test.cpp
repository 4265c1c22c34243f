// Handles and lists built from a loaded bank: 20 scene items, a texture
// list and a texture; missing items leave everything empty.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/list/spr_list.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"

namespace {

// Builds sprite handles and lists from a small bank written for the test, and checks what they
// hold after success and that a failed build leaves them empty. SetUp writes the bank and waits
// until it is ready, because the builders take their items from a loaded bank. Info describes a
// valid item range, which the tests then extend or spoil. Handles and lists are used again within
// a test, so each new build has to replace or clear what the last one left.
constexpr int32_t kSpriteBank = 25;
// Items are numbered in the order SetUp adds them: twenty scenes take 0 to 19, then come the
// texture list and the texture. An item added ahead of them would shift both numbers.
constexpr int32_t kTexListItem = 20, kTextureItem = 21;

class SprBankSpritesTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        BankWriter w;
        for (int i = 0; i < 20; ++i) w.AddRaw(0, "HCSA", SprWriteScene(SprFlatScene(2, 60)));
        w.AddRaw(0, "HCSC", SprWriteTexList(SprTestTextures()));
        w.AddTexture(0, SmallImage());
        Put(kSpriteBank, w);
        // The bank is written first, then referenced, and only then do frames run to load it.
        DataBank_AddRef(kSpriteBank);
        ASSERT_GT(LoadFrames(kSpriteBank), 0);
        ASSERT_TRUE(DataBank_IsReady(kSpriteBank));
    }
    // Extras and specials stay empty through the zero initialisation. The draw orders point into
    // the fixture, so the result must not be used after the test object is gone.
    SSprAnimListInfo Info(int32_t first, int32_t last) const {
        SSprAnimListInfo info = {};
        info.bank = kSpriteBank;
        info.firstItem = first;
        info.lastItem = last;
        info.texListItem = kTexListItem;
        info.textureItem = kTextureItem;
        info.animation = 2;
        info.unused = -1;
        info.drawOrders = m_orders;
        return info;
    }

    LckRuntimeScope m_runtime;
    // Each value is 100 plus its index, so a player's layer tells which index was looked up.
    int32_t m_orders[20] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                            110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
};

TEST_F(SprBankSpritesTest, HandlesAreCreatedFromSceneItemsOnly) {
    std::unique_ptr<CSprTexList> list(SprNewTexListFromBank(kSpriteBank, kTexListItem));
    ASSERT_NE(list, nullptr);
    CSprAnim h;
    h.Init();
    // A good handle comes first, so that the first failing case has a scene and a player to clear.
    ASSERT_EQ(h.Create(kSpriteBank, list.get(), 3, 1234), 1);
    EXPECT_EQ(h.player->GetElementCount(), 2);
    EXPECT_EQ(h.player->GetLayer(), 1234);
    struct Case {
        const char* what;
        int32_t bank, item;
    } cases[] = {{"item past the bank", kSpriteBank, 99},
                 {"a texture item", kSpriteBank, kTextureItem},
                 {"bank not loaded", 26, 0},
                 {"bank outside the table", 900, 0}};
    // The bank holds items 0 to 21, so 99 lies past its end, while 21 exists but is no scene. Both
    // fail the same way as a bank that is absent.
    for (const Case& c : cases) {
        EXPECT_EQ(h.Create(c.bank, list.get(), c.item, 5000), 0) << c.what;
        EXPECT_EQ(h.scene, nullptr) << c.what;
        EXPECT_EQ(h.player, nullptr) << c.what;
    }
    // Term reports success even though the failed calls have already emptied the handle.
    EXPECT_EQ(h.Term(), 1);
}

TEST_F(SprBankSpritesTest, AnimationListsHoldTheRangeThenTheExtrasEachLoopingAtFrameZero) {
    CSprAnimList list;
    ASSERT_EQ(list.Build(Info(0, 19)), 1);
    EXPECT_EQ(list.GetTotalCount(), 20);
    EXPECT_EQ(list.GetRangeCount(), 20);
    EXPECT_EQ(list.GetFirstItem(), 0);
    EXPECT_EQ(list.GetTexList()->GetTexture(), SprTextureFromBank(kSpriteBank, kTextureItem));
    EXPECT_NE(list.GetTexture(), nullptr);
    for (int32_t k = 0; k < 20; ++k) {
        const CSprPlayer* p = list.GetEntry(k)->player;
        EXPECT_EQ(p->GetAnimation(), 2) << k;
        EXPECT_EQ(p->GetFrame(), 0.0f) << k;
        EXPECT_TRUE(p->IsPlaying()) << k;
        EXPECT_EQ(p->GetLayer(), 100 + k) << k;
        EXPECT_EQ(p->GetTexList(), list.GetTexList()) << k;
        // Nothing has been drawn yet, so the image state can only come from the build itself.
        EXPECT_TRUE(p->GetImageState(0)->drawn) << "evaluated";
        // With no special table every entry is a plain player.
        EXPECT_EQ(dynamic_cast<const CSprAnimPlayer*>(p), nullptr) << k;
    }
    EXPECT_EQ(list.GetEntry(20), nullptr);

    // The range 2 to 4 fills entries 0 to 2 and the extras follow as entries 3 and 4. Item 3 is in
    // both and gets two entries, so duplicates are kept.
    const int32_t extras[] = {3, 19};
    SSprAnimListInfo info = Info(2, 4);
    info.extraItems = extras;
    info.extraCount = 2;
    ASSERT_EQ(list.Build(info), 1);
    EXPECT_EQ(list.GetTotalCount(), 5);
    EXPECT_EQ(list.GetRangeCount(), 3);
    EXPECT_EQ(list.GetFirstItem(), 2);
    // Item 4 less first item 2 gives index 2, so layer 102. The extras use the same rule: item 3
    // gives 101 and item 19 gives 117.
    EXPECT_EQ(list.GetEntry(2)->player->GetLayer(), 102) << "order table by item - first";
    EXPECT_EQ(list.GetEntry(3)->player->GetLayer(), 101);
    EXPECT_EQ(list.GetEntry(4)->player->GetLayer(), 117);
}

// Entry k is compared with special[k] only; the table is not searched. Starting at 5, entry 0 is
// item 5 and matches. Starting at 4, item 5 is entry 1, beyond the one-entry table, and entry 0 is
// item 4, so nothing matches. Starting at 0, the range ends at 3.
TEST_F(SprBankSpritesTest, TheSpecialTableIsComparedEntryByEntryWithTheRange) {
    const int32_t special[] = {5};
    const struct {
        int32_t first;
        int32_t specialEntry;  // -1: none
    } cases[] = {{5, 0}, {0, -1}, {4, -1}};
    for (const auto& c : cases) {
        CSprAnimList list;
        SSprAnimListInfo info = Info(c.first, c.first + 3);
        info.specialItems = special;
        info.specialCount = 1;
        ASSERT_EQ(list.Build(info), 1);
        for (int32_t k = 0; k < list.GetTotalCount(); ++k) {
            const bool isAnim =
                dynamic_cast<const CSprAnimPlayer*>(list.GetEntry(k)->player) != nullptr;
            EXPECT_EQ(isAnim, k == c.specialEntry) << "first " << c.first << " entry " << k;
        }
    }
}

TEST_F(SprBankSpritesTest, BadRangesAndMissingItemsLeaveTheListEmpty) {
    const int32_t missingExtra[] = {40};
    SSprAnimListInfo withMissingExtra = Info(0, 1);
    withMissingExtra.extraItems = missingExtra;
    withMissingExtra.extraCount = 1;
    SSprAnimListInfo noTexList = Info(0, 1);
    noTexList.texListItem = 77;
    SSprAnimListInfo negativeExtras = Info(0, 1);
    negativeExtras.extraCount = -2;
    const struct {
        const char* what;
        SSprAnimListInfo info;
    } cases[] = {{"range past the bank", Info(15, 25)},
                 {"last before first", Info(5, 2)},
                 {"a missing extra item", withMissingExtra},
                 {"no texture list", noTexList},
                 {"negative extra count", negativeExtras}};
    for (const auto& c : cases) {
        CSprAnimList list;
        // A good build comes first, so the checks below prove that the failed one cleared the list
        // and did not merely leave it empty. One bad item is enough: items 0 and 1 are fine, yet
        // the missing extra 40 empties everything.
        ASSERT_EQ(list.Build(Info(0, 1)), 1);
        EXPECT_EQ(list.Build(c.info), 0) << c.what;
        EXPECT_EQ(list.GetTotalCount(), 0) << c.what;
        EXPECT_EQ(list.GetEntries(), nullptr) << c.what;
        EXPECT_EQ(list.GetTexList(), nullptr) << c.what;
    }
}

TEST_F(SprBankSpritesTest, ASpriteListPlaysItsAnimationThenTheNextAndDrawsWithItsMatrix) {
    // By position: bank, scene item, texture list, texture, animation 1, next animation 3, draw
    // order 2500 and loop off.
    SSprListInfo info = {kSpriteBank, 7, kTexListItem, kTextureItem, 1, 3, 2500, 0};
    CSprList list;
    EXPECT_EQ(list.GetMatrix()->m[0], 1.0f);
    EXPECT_EQ(list.Draw(), 0) << "not built";
    ASSERT_EQ(list.Build(info), 1);
    CSprPlayer* p = list.GetPlayer();
    EXPECT_EQ(p->GetAnimation(), 1);
    EXPECT_EQ(p->GetPendingAnim(), 3);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->GetLayer(), 2500);
    EXPECT_EQ(list.GetTexList()->GetTexture(), list.GetTexture());
    // A next animation of -1 leaves nothing pending, and with loop on the player now counts as
    // playing.
    info.nextAnimation = -1;
    info.loop = 1;
    ASSERT_EQ(list.Build(info), 1);
    EXPECT_EQ(list.GetPlayer()->GetPendingAnim(), -1);
    EXPECT_TRUE(list.GetPlayer()->IsPlaying());

    QvMatrix m = kQvMtxIdentity;
    // Element 12 is the x translation, so the recorded vertex must lie 7 to the right of the
    // player's own corner.
    m.m[12] = 7.0f;
    list.SetMatrix(m.m);
    HyDrawContext context(16);
    // Drawing goes to the current context, which is a local here, so it is unset again before it
    // goes out of scope.
    HyDrawContextSetCurrent(&context);
    {
        // Lives in its own block so that it is gone before the context is unset.
        SprPrimRecorder recorder;
        EXPECT_EQ(list.Draw(), 8);
        ASSERT_EQ(recorder.lists.size(), 1u);
        ASSERT_EQ(recorder.lists[0].batches.size(), 1u);
        EXPECT_FLOAT_EQ(recorder.lists[0].batches[0].vertices[0].x,
                        list.GetPlayer()->GetImageState(0)->corners[0][0] + 7.0f);
    }
    HyDrawContextSetCurrent(nullptr);

    // Item 50 is past the end of the bank, and the failure must clear the list that has just
    // drawn.
    info.sceneItem = 50;
    EXPECT_EQ(list.Build(info), 0);
    EXPECT_EQ(list.GetPlayer(), nullptr);
    EXPECT_EQ(list.GetTexList(), nullptr);
}

}  // namespace
