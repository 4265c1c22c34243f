// The sprite task base: Init values, placement, the priority from z, and a
// sprite task dying before its bank is ready.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data_bank/data_bank.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/task/tc_spr.h"
#include "tests/game/sprite/hud_task_fixture.h"

namespace {

// A sprite task that only shows the base.
class PlainSpr : public TCSpr {
public:
    using TCSpr::TCSpr;
    using TCSpr::PlaceMatrix;
    // Counts calls that arrive through the override, which shows whether a call made on a TCSpr
    // pointer is dispatched virtually.
    int32_t visibleCalls = 0;
    // Counts first, then passes the call on, so the base's visible state still changes.
    void SetVisible(int32_t visible) override {
        ++visibleCalls;
        TCSpr::SetVisible(visible);
    }
};

TEST(TCSpr, InitValuesAndPlacementWithAndWithoutAnInfoRecord) {
    MlTaskSystem system;
    // Tasks made with new are not deleted here: the task system owns the root and what hangs under
    // it.
    auto* root = new MlTask(&system);
    auto* bare = new PlainSpr(root);
    const float* p = bare->GetPosition();
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[1], 0.0f);
    EXPECT_EQ(p[2], 0.0f);
    EXPECT_EQ(bare->GetPriority(), 0);
    EXPECT_EQ(bare->IsVisible(), 1);
    EXPECT_EQ(bare->GetStep(), 0);
    EXPECT_EQ(bare->GetOffset()[3], 1.0f);
    EXPECT_EQ(bare->GetExtra(), 1.0f);
    EXPECT_EQ(bare->GetPlayer()->IsTimerOn(), 0);
    EXPECT_EQ(bare->GetScene(), nullptr);
    EXPECT_EQ(bare->GetTexList(), nullptr);

    // The third value is z, which also sets the priority: 1900.0 gives 1900.
    const TCSprInfo info = {320.0f, 100.0f, 1900.0f};
    auto* placed = new PlainSpr(root, &info);
    EXPECT_EQ(placed->GetPosition()[0], 320.0f);
    EXPECT_EQ(placed->GetPriority(), 1900);
    placed->SetPlacement(1.0f, 2.0f, 3.0f, 0xABCD);
    placed->SetOffset(4.0f, 5.0f, 6.0f, 7.0f);
    placed->SetExtra(0.25f);
    EXPECT_EQ(placed->GetPosition()[2], 3.0f);
    EXPECT_EQ(placed->GetPlacementWord(), 0xABCDu);
    EXPECT_EQ(placed->GetOffset()[2], 6.0f);
    EXPECT_EQ(placed->GetExtra(), 0.25f);
    // With true the offset is added to the position: 1 + 4, 2 + 5 and 3 + 6. With false the
    // position stands alone, so x stays 1.
    const QvMatrix m = placed->PlaceMatrix(true);
    EXPECT_EQ(m.m[12], 5.0f);
    EXPECT_EQ(m.m[13], 7.0f);
    EXPECT_EQ(m.m[14], 9.0f);
    EXPECT_EQ(placed->PlaceMatrix(false).m[12], 1.0f);

    // The visible switch is the virtual slot the holder calls.
    TCSpr* base = placed;
    base->SetVisible(0);
    // Exactly 1 also shows that construction and the placement setters did not go through the
    // override.
    EXPECT_EQ(placed->visibleCalls, 1);
    EXPECT_EQ(placed->IsVisible(), 0);
    placed->Show();
    EXPECT_EQ(placed->IsVisible(), 1);
    placed->Hide();
    EXPECT_EQ(placed->IsVisible(), 0);
}

TEST(TCSpr, PriorityIsZTruncatedTowardZero) {
    const struct {
        float z;
        int32_t priority;
    } cases[] = {{1900.0f, 1900}, {1900.5f, 1900}, {-0.5f, 0},  {-3.7f, -3},
                 {0.99f, 0},      {5000.0f, 5000}, {3e9f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    // Truncation takes -3.7 to -3, where rounding down would give -4. 3e9 is beyond the int32_t
    // range and NaN has no integer value; a plain cast of either is undefined in C++, so both must
    // come out as 0.
    for (const auto& c : cases) EXPECT_EQ(SprTaskPriority(c.z), c.priority) << c.z;
}

TEST(TCSpr, TheHideAllSwitchIsClassWide) {
    EXPECT_EQ(TCSpr::IsAllHidden(), 0);
    TCSpr::HideAll();
    EXPECT_EQ(TCSpr::IsAllHidden(), 1);
    // The switch is shared by all sprites, so it is turned back off here; left on, it would carry
    // into later tests in the same process.
    TCSpr::ShowAll();
    EXPECT_EQ(TCSpr::IsAllHidden(), 0);
}

using TCSprBankTest = HudTaskTest;

TEST_F(TCSprBankTest, ASpriteKilledBeforeItsBankIsReadyIsDestroyedWithNothingBuilt) {
    const TCSprInfo info = {10.0f, 20.0f, 100.0f};
    auto* bullet = new TCSprBullet(m_root, &info, 0);
    // One run takes the task from step 0 to 1 and leaves one reference on the bank, but the bank
    // cannot be ready yet, so there is no scene.
    m_system->RunMain();  // step 0: the request, no job run yet
    EXPECT_EQ(bullet->GetStep(), 1);
    EXPECT_EQ(DataBank_GetRefCount(SPR_HUD_BANK), 1);
    EXPECT_FALSE(DataBank_IsReady(SPR_HUD_BANK));
    EXPECT_EQ(bullet->GetScene(), nullptr);
    bullet->Kill();
    // Removal takes both calls, Kill and then DeleteKilled. The bullet pointer is dead after this,
    // so the check looks at the root's children instead.
    m_system->DeleteKilled();
    EXPECT_EQ(m_root->GetFirstChild(), nullptr);
}

}  // namespace
