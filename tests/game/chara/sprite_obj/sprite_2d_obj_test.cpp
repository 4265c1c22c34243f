// 2-D sprite objects on writer-made bank items: the texture holder, lengths
// of 0, sequences, the unscaled switch, sprites without holder or scene, and
// the spawner's timed list.
#include "game/chara/sprite_obj/sprite_2d_obj.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/frame_timer.h"
#include "game/chara/sprite_obj/model_task.h"
#include "game/chara/sprite_obj/tex_anim.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"

namespace {

// Builds a bank of five writer-made items, loads it through the data bank and plays the items with
// CSprite2DObj and TModelTask. The fixture pauses the frame timer on a step of 1.0, so the
// expected lengths are plain counts of Advance calls. Its CTexAnim supplies the texture list and
// has to be attached to a sprite before CreateTexSprite can make a scene. The sprite tests advance
// by hand until IsEnd, while the spawner tests run the task system and inspect the children it
// leaves.
constexpr int32_t kSpriteBank = 25;
// Items: 0 one animation stored as 0 frames; 1 three animations of 10, 20
// and 30 frames; 2 one of 4 frames; 3 the texture list; 4 the texture.
constexpr int32_t kZeroLengthItem = 0, kThreeAnimItem = 1, kShortItem = 2, kTexListItem = 3,
                  kTextureItem = 4;

// Keeps the flat scene and swaps its animations for one per length, in the order given: {10, 20,
// 30} becomes animations 0, 1 and 2. Only the frame count is set; the rest of each description
// keeps its defaults.
std::vector<uint8_t> SceneOfLengths(const std::vector<uint32_t>& lengths) {
    SprSceneDesc s = SprFlatScene(1);
    s.animations.clear();
    for (uint32_t n : lengths) {
        SprAnimationDesc a;
        a.frameCount = n;
        s.animations.push_back(a);
    }
    return SprWriteScene(s);
}

class Sprite2DObjTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        // A return inside the base SetUp does not leave this one, so a skip or fatal failure has
        // to be checked before the bank is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        // A fixed step of 1.0 with a speed scale that can be set.
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        // The order of the five Add calls fixes the item numbers, so it must match kZeroLengthItem
        // to kTextureItem; an item put in between would shift those after it.
        BankWriter w;
        w.AddRaw(0, "HCSA", SceneOfLengths({0}));
        w.AddRaw(0, "HCSA", SceneOfLengths({10, 20, 30}));
        w.AddRaw(0, "HCSA", SceneOfLengths({4}));
        w.AddRaw(0, "HCSC", SprWriteTexList(SprTestTextures()));
        w.AddTexture(0, SmallImage());
        Put(kSpriteBank, w);
        DataBank_AddRef(kSpriteBank);
        ASSERT_GT(LoadFrames(kSpriteBank), 0);
        ASSERT_TRUE(DataBank_IsReady(kSpriteBank));
        m_holder.Set(kSpriteBank, kTextureItem, kTexListItem);
        ASSERT_EQ(m_holder.IsReady(), 1);
    }
    void TearDown() override {
        // The holder is emptied while the bank is still loaded, before the base fixture takes its
        // part down. GoogleTest runs TearDown even when SetUp returned early, so the holder may
        // never have been set here.
        m_holder.Release();
        CFrameTimer::Destroy();
        BankTest::TearDown();
    }
    // Frames advanced until the sprite ends (at most limit).
    static int FramesToEnd(CSprite2DObj* s, int limit = 1000) {
        // The end is tested before each step, so the result is the number of Advance calls needed:
        // 0 for a sprite that has already ended, and -1 when no end was seen within the limit.
        for (int frame = 0; frame < limit; ++frame) {
            if (s->IsEnd() != 0) return frame;
            s->Advance();
        }
        return -1;
    }

    LckRuntimeScope m_runtime;
    CTexAnim m_holder;
};

TEST_F(Sprite2DObjTest, TheHolderKeepsItsItemsAndBuildsOnlyFromPresentOnes) {
    EXPECT_EQ(m_holder.GetBank(), kSpriteBank);
    EXPECT_EQ(m_holder.IsSame(kSpriteBank, kTextureItem, kTexListItem), 1);
    EXPECT_EQ(m_holder.IsSame(kSpriteBank, kTexListItem, kTextureItem), 0);
    EXPECT_NE(m_holder.GetTexList()->GetTexture(), nullptr);
    CTexAnim missing;
    // Item 99 is not in the bank. Set still records the three numbers, so IsSame matches although
    // IsReady stays 0.
    missing.Set(kSpriteBank, kTextureItem, 99);
    EXPECT_EQ(missing.IsReady(), 0);
    EXPECT_EQ(missing.IsSame(kSpriteBank, kTextureItem, 99), 1);
    // Clear drops the pointer without deleting the list, so the test saves it first and takes over
    // the ownership.
    CSprTexList* kept = m_holder.GetTexList();
    m_holder.Clear();
    EXPECT_EQ(m_holder.IsReady(), 0);
    delete kept;  // Clear forgot it
}

TEST_F(Sprite2DObjTest, CreatedSpritesStartAtAnimationZeroFrameZeroOnceAndVisible) {
    CSprite2DObj s;
    s.SetTexAnim(&m_holder);
    // Set before creation on purpose: creating the sprite puts the speed back to 1. Had 3
    // survived, the 10 frames would be over after 4 steps (3, 6, 9, 12).
    s.SetSpeed(3.0f);
    s.CreateTexSprite(kSpriteBank, kThreeAnimItem);
    ASSERT_EQ(s.HasAnim(), 1);
    EXPECT_EQ(s.GetAnimIndex(), 0);
    EXPECT_EQ(s.GetSubFrame(), 0.0f);
    EXPECT_EQ(s.GetPlayer()->GetLayer(), SPR_DEFAULT_DRAW_ORDER);
    EXPECT_EQ(s.GetPlayer()->IsVisible(), 1);
    EXPECT_EQ(s.GetPlayer()->GetTexList(), m_holder.GetTexList());
    EXPECT_EQ(FramesToEnd(&s), 10) << "speed back to 1, no loop";
    s.SetTexAnim(&m_holder);
    EXPECT_EQ(s.HasAnim(), 0) << "a new holder drops the scene";
}

TEST_F(Sprite2DObjTest, LengthsAndSpeeds) {
    struct Case {
        const char* what;
        int32_t item;
        bool sequence, unscaled;
        float speed, scale;
        int frames;
    } cases[] = {
        {"a length of 0 runs 300 frames", kZeroLengthItem, false, false, 1.0f, 1.0f, 300},
        {"three animations in sequence end at the end of the last", kThreeAnimItem, true, false,
         1.0f, 1.0f, 10 + 20 + 30},
        {"without sequence the first animation ends it", kThreeAnimItem, false, false, 1.0f, 1.0f,
         10},
        {"speed 2 halves the frames", kShortItem, false, false, 2.0f, 1.0f, 2},
        {"a speed scale of 0.5 slows a scaled sprite", kShortItem, false, false, 1.0f, 0.5f, 8},
        {"unscaled ignores a speed scale of 0.5", kShortItem, false, true, 1.0f, 0.5f, 4},
    };
    for (const Case& c : cases) {
        // Each step moves a sprite by timer step x speed scale x speed, and an unscaled one leaves
        // the scale out. The 4-frame item thus takes 4 / 2 = 2 steps at speed 2, 4 / 0.5 = 8 at
        // scale 0.5, and 4 when unscaled.
        CFrameTimer::SetSpeedScale(c.scale);
        CSprite2DObj s;
        s.SetTexAnim(&m_holder);
        s.CreateTexSprite(kSpriteBank, c.item);
        // Speed and sequence come after creation, which resets the speed; a sequence is refused
        // while there is no scene.
        s.SetSpeed(c.speed);
        s.SetUnscaled(c.unscaled ? 1 : 0);
        if (c.sequence) s.SetSequential();
        EXPECT_EQ(FramesToEnd(&s), c.frames) << c.what;
    }
}

TEST_F(Sprite2DObjTest, ASequencePlaysEachAnimationInTurn) {
    CSprite2DObj s;
    s.SetTexAnim(&m_holder);
    s.CreateTexSprite(kSpriteBank, kThreeAnimItem);
    s.SetSequential();
    // A number is added only when the index changes, so a sequence that wrapped back to animation
    // 0 would show up as a fourth entry.
    std::vector<int32_t> seen = {s.GetAnimIndex()};
    while (s.IsEnd() == 0) {
        s.Advance();
        if (s.GetAnimIndex() != seen.back()) {
            seen.push_back(s.GetAnimIndex());
            EXPECT_EQ(s.GetSubFrame(), 0.0f) << "a new animation starts at frame 0";
        }
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
    // The last animation stops on its own length of 30 and does not wrap to 0.
    EXPECT_EQ(s.GetSubFrame(), 30.0f);
}

TEST_F(Sprite2DObjTest, WithoutHolderOrSceneNothingIsMadeAdvancedOrDrawn) {
    CSprite2DObj s;
    s.CreateTexSprite(kSpriteBank, kShortItem);  // no holder
    EXPECT_EQ(s.HasAnim(), 0);
    s.SetSequential();
    EXPECT_EQ(s.IsSequential(), 0) << "a sequence needs a scene";
    s.Advance();
    EXPECT_EQ(s.GetSubFrame(), 0.0f);
    EXPECT_EQ(s.IsEnd(), 1) << "no scene: length -1, already at the end";
    SprPrimRecorder recorder;
    s.Draw();
    EXPECT_TRUE(recorder.lists.empty());
    s.SetTexAnim(&m_holder);
    s.CreateTexSprite(kSpriteBank, 77);  // no such item
    EXPECT_EQ(s.HasAnim(), 0);
    EXPECT_EQ(s.IsEnd(), 1);
}

TEST_F(Sprite2DObjTest, ReleaseAnimLeavesAFreshPlayer) {
    CSprite2DObj s;
    s.SetTexAnim(&m_holder);
    s.CreateTexSprite(kSpriteBank, kThreeAnimItem);
    // Moves the sprite off frame 0, so that the 0 expected after the release proves a reset.
    s.Advance();
    s.ReleaseAnim();
    EXPECT_EQ(s.HasAnim(), 0);
    EXPECT_EQ(s.GetPlayer()->GetScene(), nullptr);
    EXPECT_EQ(s.GetSubFrame(), 0.0f);
    QvMatrix placed = kQvMtxIdentity;
    placed.m[12] = 40.0f;
    Matrix44::Copy(s.GetMatrix(), &placed);
    EXPECT_EQ(s.GetMatrix()->m[12], 40.0f);
}

// The spawner's children, in creation order.
std::vector<TModelSprite*> Spawned(TModelTask* spawner) {
    // The cast relies on the spawner having only TModelSprite children. Killed tasks can stay
    // linked until DeleteKilled, hence the filter.
    std::vector<TModelSprite*> out;
    for (MlTask* t = spawner->GetFirstChild(); t != nullptr; t = t->GetNext()) {
        if (!t->IsKilled()) out.push_back(static_cast<TModelSprite*>(t));
    }
    return out;
}

TEST_F(Sprite2DObjTest, TheSpawnerStartsEntriesWhenTheirTimeComesEqualTimesTogether) {
    MlTaskSystem system;
    MlTask root(&system);
    auto* spawner = new TModelTask(&root);
    const SModelTaskEntry entries[] = {
        {0.0f, kShortItem}, {2.0f, kThreeAnimItem}, {2.0f, kShortItem}, {3.5f, kZeroLengthItem}};
    spawner->Setup(kSpriteBank, kTextureItem, kTexListItem, 4, entries);
    ASSERT_EQ(spawner->GetTexAnim()->IsReady(), 1);
    std::vector<size_t> live;
    std::vector<int32_t> next;
    // Six frames are just few enough to keep entry 2 alive: its 4 frames start in frame 2, so it
    // would kill itself in frame 6.
    for (int frame = 0; frame < 6; ++frame) {
        system.RunPrepare();
        system.RunMain();
        system.RunDraw();
        system.RunFinish();
        system.DeleteKilled();
        live.push_back(Spawned(spawner).size());
        next.push_back(spawner->GetNextIndex());
    }
    // Frame 0: entry 0; frame 2: entries 1 and 2; frame 4 (time 4 >= 3.5): entry 3.
    EXPECT_EQ(next, (std::vector<int32_t>{1, 1, 3, 3, 4, 4}));
    // Frames 0 to 4 add 1.0 each, the last of them after spawning entry 3; frame 5 adds nothing.
    EXPECT_EQ(spawner->GetTime(), 5.0f) << "the time stops once every entry has spawned";
    // A sprite runs its first Main in the frame it spawns: entry 0's 4 frames
    // take frames 0 to 3, and it kills itself in frame 4.
    EXPECT_EQ(live, (std::vector<size_t>{1, 1, 3, 3, 3, 3}));
    // Entry 0 is gone, so indices 0 to 2 are entries 1 to 3, and the last shows the 300 frames
    // used for a stored length of 0.
    std::vector<TModelSprite*> left = Spawned(spawner);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0]->GetSprite()->GetAnimIndex(), 0);
    EXPECT_EQ(left[0]->GetSprite()->GetPlayer()->GetTexList(), spawner->GetTexAnim()->GetTexList());
    EXPECT_EQ(left[2]->GetSprite()->GetPlayer()->GetAnimLength(), 300);
}

TEST_F(Sprite2DObjTest, ASpawnerWithoutListDoesNothing) {
    MlTaskSystem system;
    MlTask root(&system);
    auto* spawner = new TModelTask(&root);
    system.RunMain();
    EXPECT_EQ(spawner->GetFirstChild(), nullptr);
    EXPECT_EQ(spawner->GetTime(), 0.0f);
}

}  // namespace
