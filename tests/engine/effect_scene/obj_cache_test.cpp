// The shared scene cache in the game's set-up, on writer-made banks: users
// counted per bank and item, the last release deleting the scene, look-ups
// by bank alone, a full cache, negative banks and loads that fail.
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"

namespace {

class ObjCacheTest : public EffectSceneTest {
protected:
    // Bank 161: effect data items 0 to 32, their resource list at 33, a raw
    // item at 34.
    void PutEffects() {
        BankWriter w;
        for (int i = 0; i < 33; ++i) w.AddChunk(0, SceneEffectData());
        w.AddChunk(0, SceneResourceList({10000000}));
        w.AddRaw(0, "HCCL", SceneBytes{1, 2, 3, 4});
        PutBank(kCommonBank, w);
        LoadBank(kCommonBank);
    }
    static int32_t UsedEntries() {
        int32_t used = 0;
        for (int32_t i = 0; i < OBJ_CACHE_ENTRIES; ++i) used += ObjCache_GetEntry(i)->scene != nullptr ? 1 : 0;
        return used;
    }
    static constexpr int32_t kList = 33;
};

TEST_F(ObjCacheTest, TheLastOfTwoUsersDeletesTheSharedScene) {
    PutEffects();
    ObjCache_Acquire(kCommonBank, 5, kList);
    CAvpDiamante* scene = ObjCache_Find(kCommonBank, 5);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->IsLoaded(), 1);
    EXPECT_EQ(scene->GetRestart(), 0);
    EXPECT_EQ(scene->GetDataSet()->GetEffectCount(), 1u);
    ObjCache_Acquire(kCommonBank, 5, kList);
    EXPECT_EQ(ObjCache_Find(kCommonBank, 5), scene);
    EXPECT_EQ(ObjCache_GetEntry(0)->users, 2);
    EXPECT_EQ(UsedEntries(), 1);

    ObjCache_Release(kCommonBank, 5);
    EXPECT_EQ(ObjCache_Find(kCommonBank, 5), scene);
    ObjCache_Release(kCommonBank, 5);
    EXPECT_EQ(ObjCache_Find(kCommonBank, 5), nullptr);
    const ObjCacheEntry* e = ObjCache_GetEntry(0);
    EXPECT_EQ(e->bank, -1);
    EXPECT_EQ(e->item, -1);
    EXPECT_EQ(e->users, 0);
    ObjCache_Release(kCommonBank, 5);  // no entry: nothing
    EXPECT_EQ(ObjCache_GetEntry(0)->users, 0);
}

TEST_F(ObjCacheTest, FindWithItemMinusOneAnswersTheFirstSceneOfTheBank) {
    PutEffects();
    ObjCache_Acquire(kCommonBank, 7, kList);
    ObjCache_Acquire(kCommonBank, 3, kList);
    CAvpDiamante* first = ObjCache_Find(kCommonBank, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(ObjCache_Find(kCommonBank, 3), first);
    EXPECT_EQ(ObjCache_Find(kCommonBank, -1), first);
    EXPECT_EQ(ObjCache_Find(kCommonBank + 1, -1), nullptr);
    ObjCache_Release(kCommonBank, 7);
    EXPECT_EQ(ObjCache_Find(kCommonBank, -1), ObjCache_Find(kCommonBank, 3));
}

TEST_F(ObjCacheTest, AThirtyThirdSceneANegativeBankAndAFailedLoadCreateNothing) {
    PutEffects();
    ObjCache_Acquire(-1, 0, kList);
    EXPECT_EQ(UsedEntries(), 0);
    // A raw item as the effect data, and an item past the bank: the entry
    // stays free.
    ObjCache_Acquire(kCommonBank, 34, kList);
    ObjCache_Acquire(kCommonBank, 60, kList);
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_EQ(ObjCache_Find(kCommonBank, 34), nullptr);
    EXPECT_EQ(ObjCache_Find(kCommonBank, -1), nullptr);
    EXPECT_EQ(ObjCache_GetEntry(0)->bank, -1);

    for (int32_t item = 0; item < 33; ++item) ObjCache_Acquire(kCommonBank, item, kList);
    EXPECT_EQ(UsedEntries(), 32);
    EXPECT_NE(ObjCache_Find(kCommonBank, 31), nullptr);
    EXPECT_EQ(ObjCache_Find(kCommonBank, 32), nullptr);
}

TEST_F(ObjCacheTest, ClearDeletesEverySceneButKeepsTheUserCounts) {
    PutEffects();
    ObjCache_Acquire(kCommonBank, 1, kList);
    ObjCache_Acquire(kCommonBank, 1, kList);
    ObjCache_Acquire(kCommonBank, 2, kList);
    ObjCache_Clear();
    EXPECT_EQ(ObjCache_Find(kCommonBank, -1), nullptr);
    EXPECT_EQ(ObjCache_GetEntry(0)->bank, -1);
    EXPECT_EQ(ObjCache_GetEntry(0)->users, 2);
    EXPECT_EQ(ObjCache_GetEntry(1)->users, 1);
    // The freed entries take new scenes.
    ObjCache_Acquire(kCommonBank, 4, kList);
    EXPECT_EQ(ObjCache_GetEntry(0)->item, 4);
    EXPECT_EQ(ObjCache_GetEntry(0)->users, 1);
}

TEST(ObjCacheWithoutCache, EveryCallDoesNothing) {
    ObjCache_Delete();
    ObjCache_Acquire(161, 0, 1);
    ObjCache_Release(161, 0);
    ObjCache_Clear();
    ObjCache_BankFreed(161);
    EXPECT_EQ(ObjCache_Find(161, -1), nullptr);
    EXPECT_EQ(ObjCache_GetEntry(0), nullptr);
}

}  // namespace
