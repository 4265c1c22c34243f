// Effect scenes on writer-made banks in the game's set-up: virtual ids
// resolved into objects that borrow the banks' items (a bank not in memory
// loaded on the spot and left referenced once), the 64-object limit, the
// clear that leaves the banks' objects alive, and items refused before any
// copy.
#include <GL/gl.h>

#include <memory>

#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/virtual_resource_table.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

using AvpSceneTest = EffectSceneTest;

TEST_F(AvpSceneTest, IdsOfEveryClassResolveToObjectsBorrowingTheBankItemsOfAnUnloadedBankLoadedOnce) {
    // Six entries give four objects: the negative id gives none, and the second kTexListId reuses
    // the object of the first.
    PutCommon({kTexListId, kModelId, -5, kMotionId, kTexListId, kCameraId});
    PutEvent();
    // Only the common bank is requested here. The event bank is just a file on disk, so the camera
    // id has to make the scene load it.
    LoadBank(kCommonBank);
    ASSERT_FALSE(DataBank_IsReady(kEventBank));

    CAvpDiamante scene(0);
    ASSERT_EQ(scene.LoadFromBank(kCommonBank, kDataItem, kResourceItem, -1), 1);
    EXPECT_EQ(scene.IsLoaded(), 1);
    // The camera's bank was loaded on the spot, with one reference kept.
    EXPECT_TRUE(DataBank_IsReady(kEventBank));
    EXPECT_EQ(DataBank_GetRefCount(kEventBank), 1);
    // Still the fixture's single reference: resolving items of a bank already in memory adds none.
    EXPECT_EQ(DataBank_GetRefCount(kCommonBank), 1);

    ASSERT_EQ(scene.GetResourceCount(), 4);
    const uint32_t tags[] = {PlMakeTag("QKTL"), PlMakeTag("QKOB"), PlMakeTag("QKMO"), PlMakeTag("QKCA")};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(scene.GetResourceTag(i), tags[i]) << i;
    // An index past the last object answers this tag as the default, so the tag alone does not
    // prove that an object exists.
    EXPECT_EQ(scene.GetResourceTag(4), PlMakeTag("QKOB"));

    auto* texture = dynamic_cast<LckTextureResource*>(scene.GetResource(0));
    ASSERT_NE(texture, nullptr);
    auto* list = dynamic_cast<HyTexture*>(DataBank_GetItem(kCommonBank, 5));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(texture->GetTag(), PlMakeTag("TEX "));
    // Equal pointers, not equal contents: the resource borrows the bank's table. The model, motion
    // and camera checks below work the same way.
    EXPECT_EQ(texture->texList, list->GetTable());
    EXPECT_EQ(texture->GetWidth(0), 64);
    EXPECT_EQ(texture->GetHeight(0), 64);

    auto* model = dynamic_cast<LckModelResource*>(scene.GetResource(1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->model, dynamic_cast<HyModel*>(DataBank_GetItem(kCommonBank, 63))->GetModelObject());
    auto* motion = dynamic_cast<LckMotionResource*>(scene.GetResource(2));
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->GetTag(), PlMakeTag("QXMO"));
    EXPECT_EQ(motion->motion, dynamic_cast<HyMotion*>(DataBank_GetItem(kCommonBank, 89))->GetMotion());
    auto* camera = dynamic_cast<LckCameraResource*>(scene.GetResource(3));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTag(), PlMakeTag("QXMC"));
    EXPECT_EQ(camera->motion, dynamic_cast<HyCameraMotion*>(DataBank_GetItem(kEventBank, 10))->GetPair()->motion);

    // Every entry with an id shares its object; the negative id stays empty.
    const LckDataSet* set = scene.GetDataSet();
    ASSERT_NE(set, nullptr);
    // The data set is indexed by position in the resource list, the scene by resolved object. List
    // entry 4 is therefore the scene's object 0, and the skipped entry 2 leaves a hole only in the
    // data set.
    EXPECT_EQ(set->GetResource(0), texture);
    EXPECT_EQ(set->GetResource(4), texture);
    EXPECT_EQ(set->GetResource(2), nullptr);
}

TEST_F(AvpSceneTest, ClearDeletesTheScenesObjectsWhileTheBanksObjectsLiveOn) {
    PutCommon({kTexListId, kModelId});
    LoadBank(kCommonBank);
    // Held by pointer so that the scene can be destroyed in mid-test, before the bank's objects
    // are checked.
    auto scene = std::make_unique<CAvpDiamante>(0);
    ASSERT_EQ(scene->LoadFromBank(kCommonBank, kDataItem, kResourceItem, -1), 1);
    auto* list = dynamic_cast<HyTexture*>(DataBank_GetItem(kCommonBank, 5));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsComplete());
    // The GL name is taken while the list is known to be complete. Asking GL about it later shows
    // whether the texture itself was deleted, which an unchanged list pointer would not.
    const GLuint name = qvTexListEntries(list->GetTable())[0].name;
    ASSERT_TRUE(glIsTexture(name));

    scene->Clear();
    EXPECT_EQ(scene->IsLoaded(), 0);
    EXPECT_EQ(scene->GetDataSet(), nullptr);
    EXPECT_EQ(scene->GetResourceCount(), 0);
    EXPECT_EQ(scene->GetResource(0), nullptr);
    EXPECT_EQ(scene->GetResource(1), nullptr);
    scene.reset();

    // The bank's texture list and model are untouched.
    EXPECT_EQ(DataBank_GetItem(kCommonBank, 5), list);
    EXPECT_TRUE(glIsTexture(name));
    const auto* model = dynamic_cast<HyModel*>(DataBank_GetItem(kCommonBank, 63));
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetModelObject(), nullptr);
    EXPECT_EQ(DataBank_GetRefCount(kCommonBank), 1);
}

TEST_F(AvpSceneTest, OfSeventyResolvableIdsTheFirstSixtyFourAreBound) {
    // Row 21's lists: a table of 70 texture-list entries on item 5.
    std::vector<VirtualResourceEntry> entries;
    std::vector<int32_t> ids;
    for (int32_t n = 0; n < 70; ++n) {
        entries.push_back({100 + n, kCommonBank, 5});
        // An id splits into row, class and entry: 21010103 is row 21, class 01 (texture lists),
        // entry 0103, which matches the entry keyed 100 + 3.
        ids.push_back(21010100 + n);
    }
    // The row keeps a bare pointer into `entries`, so it is built after the last push_back, which
    // could have moved the storage. The texture lists are the second of the four classes.
    const VirtualResourceRow row = {21, {nullptr, entries.data(), nullptr, nullptr}, {0, 70, 0, 0}};
    const VirtualResourceTable table = {&row, 1};
    PutCommon(ids);
    LoadBank(kCommonBank);

    CAvpDiamante scene(0);
    ASSERT_EQ(scene.LoadFromBank(kCommonBank, kDataItem, kResourceItem, -1), 1);
    EXPECT_EQ(scene.GetResourceCount(), 0);  // the game's table has none of them
    // Resolves the loaded scene's list again, this time with the test's own table.
    scene.SolveVirtualResource(table, -1);
    // All 70 ids lead to the same bank item, yet each takes an object of its own: objects are
    // shared by id, not by item.
    EXPECT_EQ(scene.GetResourceCount(), 64);
    const LckDataSet* set = scene.GetDataSet();
    // Entries 0 to 63 are bound, and 64 to 69 stay null without failing the rest.
    for (int32_t i = 0; i < 70; ++i) EXPECT_EQ(set->GetResource(i) != nullptr, i < 64) << i;
    EXPECT_EQ(set->GetResource(63), scene.GetResource(63));
}

TEST_F(AvpSceneTest, EntriesWithoutABankOrItemStayUnresolvedAndRequestNothing) {
    // Kind 10 model 0 is an entry of bank -1; kind 10 model 5000 and kind 99
    // are not in the table; the texture list of bank 161 has no item 5 here.
    BankWriter w;
    w.AddChunk(0, SceneEffectData());
    // In order: an entry without a bank, an entry the row lacks, a row the table lacks, and a good
    // entry whose item is missing because this bank holds only items 0 and 1.
    w.AddChunk(0, SceneResourceList({10000000, 10005000, 99000001, kTexListId}));
    PutBank(kCommonBank, w);
    LoadBank(kCommonBank);
    // The baseline is the fixture's own reference, so a request made for any of these ids would
    // show in the total.
    ASSERT_EQ(TotalRefs(), 1);

    CAvpDiamante scene(0);
    DebugCapture capture(3);
    // Unresolved ids do not fail the load; the scene is loaded with no resources.
    ASSERT_EQ(scene.LoadFromBank(kCommonBank, 0, 1, -1), 1);
    // The reported resource ID is the entry part of 10010001, its last four digits, not the whole
    // id.
    EXPECT_TRUE(capture.Contains(
        "!\n!\n[CAvpDiamante::SolveVirtualResource] No Texture (bank:161)(data:5)(resourceID:1)!\n!\n!"))
        << capture.Text();
    EXPECT_EQ(scene.GetResourceCount(), 0);
    EXPECT_EQ(TotalRefs(), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
}

TEST_F(AvpSceneTest, ItemsOfTheWrongKindOrWithShortChunksAreRefusedBeforeAnyCopy) {
    // A data chunk cut short, its offset list lost with the end.
    EffectChunkOptions shortChunk;
    shortChunk.payloadSizeDelta = -16;
    SceneBytes cut = WriteEffectData({LckTestEffect({LckTestModule(1, 0.0f, -1.0f)})}, shortChunk);
    // The payload size was lowered by the same 16 bytes that are cut here, so size and bytes still
    // agree and the refusal has to come from the chunk's contents.
    cut.resize(cut.size() - 16);
    BankWriter w;
    w.AddChunk(0, SceneEffectData());                       // 0
    w.AddChunk(0, SceneResourceList({kTexListId}));         // 1
    w.AddRaw(0, "HCCL", SceneBytes{1, 2, 3, 4});                 // 2
    w.AddChunk(0, cut);                                     // 3
    w.AddEmpty(0);                                          // 4
    PutBank(kCommonBank, w);
    LoadBank(kCommonBank);

    struct Case {
        int32_t data, resources, loaded;
    };
    // The first pair is the good one, proving that the bank itself works. The others swap the two
    // chunks, then put the raw, cut or empty item, or an index past the end, in one of the two
    // places.
    const Case cases[] = {{0, 1, 1}, {1, 0, 0}, {2, 1, 0}, {0, 2, 0}, {3, 1, 0}, {4, 1, 0}, {0, 4, 0}, {0, 99, 0}};
    for (const Case& c : cases) {
        CAvpDiamante scene(1);
        DebugCapture capture(3);
        EXPECT_EQ(scene.LoadFromBank(kCommonBank, c.data, c.resources, -1), c.loaded) << c.data << " " << c.resources;
        // The message must appear exactly when the load fails, so a good load that prints it is an
        // error too.
        EXPECT_EQ(capture.Contains("[CAvpDiamante]"), c.loaded == 0) << capture.Text();
        EXPECT_EQ(scene.IsLoaded(), c.loaded);
        EXPECT_EQ(scene.GetDataSet() != nullptr, c.loaded == 1);
    }
    // A bank without effect data at the items gives nothing to load from.
    PutEvent();
    CAvpDiamante scene(1);
    EXPECT_EQ(scene.LoadFromBank(kEventBank, 0, 1, -1), 0);
}

TEST_F(AvpSceneTest, ChunksInMemoryAreCopiedAndRefusedWhenTheirSizesRunPastTheirBytes) {
    const SceneBytes data = SceneEffectData(2);
    // This id's table entry has no bank, so the scene loads from memory without any bank file.
    const SceneBytes resources = SceneResourceList({10000000});
    CAvpDiamante scene(0);
    ASSERT_EQ(scene.Load(data.data(), resources.data(), -1), 1);
    ASSERT_NE(scene.GetDataSet(), nullptr);
    EXPECT_EQ(scene.GetDataSet()->GetEffectCount(), 2u);
    EXPECT_NE(scene.GetDataSet()->GetChunk(), data.data());  // a copy

    // One byte less than the chunk needs is refused. The scene was loaded before this call, and
    // the failed load leaves it unloaded rather than keeping the old data.
    EXPECT_EQ(scene.Load(data.data(), data.size() - 1, resources.data(), resources.size(), -1), 0);
    EXPECT_EQ(scene.IsLoaded(), 0);
    EXPECT_EQ(scene.Load(data.data(), data.size(), resources.data(), 15, -1), 0);
    // The same scene accepts the full sizes after two refusals, so a failed load does not spoil it
    // for later use.
    EXPECT_EQ(scene.Load(data.data(), data.size(), resources.data(), resources.size(), -1), 1);
}

TEST_F(AvpSceneTest, ASceneWithoutInstancesIsFinished) {
    const SceneBytes data = SceneEffectData();
    const SceneBytes resources = SceneResourceList({});
    // Two ways to have no instances: this scene would make them but has no data, the one below has
    // data but was told to make none.
    CAvpDiamante unloaded(1);
    EXPECT_EQ(unloaded.IsFinished(), 1);
    CAvpDiamante scene(0);
    ASSERT_EQ(scene.Load(data.data(), resources.data(), -1), 1);
    EXPECT_EQ(scene.GetInstanceCount(), 0);
    EXPECT_EQ(scene.IsFinished(), 1);
}

}  // namespace
