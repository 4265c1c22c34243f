// The signs on signboards over the sample Hong Kong bank: wounds under the
// own-area rule, the drop (hit points back, one blast, one break cue), the
// smoke of the hanging stage, the fall's timed bursts, the light codes the
// stage lighting reads, and the lamp boxes that break once and keep their
// glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/sign_part/gim_sign_part4.h"
#include "game/gimmick/sign_part/gim_sign_part_tables.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/sign_part/sign_fixture.h"
#include "tests/support/bg_ctrl_rig.h"
#include "tools/formats/sample_sign_items.h"

namespace {

// LastCues answers for the latest frame, so each count of these must be read before another Frame
// or Hit runs.
constexpr uint32_t kHit = CGimSignPart::kCueHit, kBreak = CGimSignPart::kCueBreak, kBurst = CGimSignPart::kCueBurst;

// The tests drive a sign through its fall stages: 0 until the drop has stopped at frame 9, 1 while
// it hangs there and can be shot down again, 2 once it has come to rest for good. Hit already runs
// one frame, so what a test reads after it is the state one frame after the shot.
class SignPartTest : public SignTest {
protected:
    // The sign of a one-sign board, loaded.
    CGimSignPart* Sign(int32_t partHp, int32_t area = 1, int32_t variant = 0) {
        // Each call places a further board with the default position and leaves earlier ones
        // standing, so a test that loops over cases must shoot the part returned here.
        CGimSignboard* board = Board(variant, partHp, area);
        if (board == nullptr || board->GetPart(0) == nullptr) return nullptr;
        CGimSignPart* part = board->GetPart(0);
        // A part that has not reached main state 1 is answered as null, which lets the caller's
        // ASSERT_NE stop the test before it shoots an unloaded sign.
        return part->GetMainState() == 1 ? part : nullptr;
    }
    // Frames until the drop's motion has stopped at frame 9.
    void RunDrop(CGimSignPart* part) {
        // The bound of 20 keeps a drop that never stops from hanging the test; the callers that
        // need stage 1 assert it afterwards.
        for (int i = 0; i < 20 && part->GetFallStage() == 0; ++i) Frame();
    }
};

TEST_F(SignPartTest, ShotsWoundUnderTheOwnAreaRuleAndTheDropGivesLifeBack) {
    // Area 1 is also the default area of Sign, which makes this fighter the one the own-area rule
    // holds back.
    const CZp* own = m_fighters.Add(1);
    const CZp* other = m_fighters.Add(2, 0, 1);
    struct Case {
        const char* what;
        int32_t partHp;
        const CZp* shooter;
        float damage;
        int32_t hp;
        int32_t dropped;
    };
    // A shot from the own area that would bring the life to zero or below is dropped whole, not
    // cut down: 10 - 10 and 10 - 15 both leave 10, while 10 - 4 leaves 6. For other shooters the
    // same 10 - 10 drops the sign, and its life then reads 10 again.
    const Case cases[] = {
        {"a sign of no life gets 1 back at its drop", 0, nullptr, 1.0f, 1, 1},
        {"the own area cannot shoot it down", 10, own, 10.0f, 10, 0},
        {"nor past zero", 10, own, 15.0f, 10, 0},
        {"but wounds it with less", 10, own, 4.0f, 6, 0},
        {"another area shoots it down: full life back", 10, other, 10.0f, 10, 1},
        {"a shot from nobody known likewise", 10, nullptr, 12.5f, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimSignPart* part = Sign(c.partHp);
        ASSERT_NE(part, nullptr);
        Hit(part, c.damage, c.shooter);
        EXPECT_EQ(part->GetHp(), c.hp);
        EXPECT_EQ(part->IsDropped(), c.dropped);
        EXPECT_EQ(part->GetOwner()->GetHp(), c.partHp) << "the signboard's answer stays the record's";
    }
}

TEST_F(SignPartTest, SmokeStartsAtHalfLifeOnlyWhileHangingAndTheDropStopsIt) {
    CGimSignPart* part = Sign(10);
    ASSERT_NE(part, nullptr);
    Hit(part, 4.0f);  // 6 left: above half (5)
    EXPECT_EQ(part->GetSmokeTask(), nullptr);
    Hit(part, 2.0f);  // 4 left: half crossed
    TGimEffectTask* smoke = part->GetSmokeTask();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetBank(), 470);
    EXPECT_EQ(smoke->GetNumber(), 4);
    Hit(part, 1.0f);  // 3 left: below half already, no second smoke
    EXPECT_EQ(Effects(part, 470, 4).size(), 1u);
    // 3 - 3 reaches zero, so the sign drops and its life goes back to 10. That refill is what lets
    // the later shot of 6 cross half again, from 10 to 4.
    Hit(part, 3.0f);  // the drop
    EXPECT_EQ(part->IsDropped(), 1);
    EXPECT_EQ(part->GetSmokeTask(), nullptr);
    RunDrop(part);
    ASSERT_EQ(part->GetFallStage(), 1);
    Hit(part, 6.0f);  // half crossed again, but dropped
    EXPECT_EQ(part->GetHp(), 4);
    EXPECT_EQ(part->GetSmokeTask(), nullptr);
}

TEST_F(SignPartTest, OneBreakCueAndOneDropBlastWhateverTheKills) {
    CGimSignPart* part = Sign(10);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetLightCode(), 4) << "a neon sign starts lit (loop frame 15)";
    Hit(part, 10.0f);
    // The order matters here: the hit cue comes before the break cue of the same frame.
    EXPECT_EQ(LastCues(), (std::vector<uint32_t>{kHit, kBreak}));
    EXPECT_EQ(Children<TGimBlastTask>(part).size(), 1u);
    EXPECT_EQ(Effects(part, 470, 3).size(), 1u);
    EXPECT_EQ(part->GetAnimEnd(), 9.0f);
    EXPECT_EQ(part->GetLightCode(), CGimSignPart::kLightDark);
    EXPECT_EQ(part->GetDrawObject()->GetModel(), DataBank_GetObject(470, 36)->GetModel()) << "the broken sign";
    // Shot down again before its drop has stopped: it stops there for good.
    ASSERT_EQ(part->GetFallStage(), 0);
    // 20 is more than the refilled 10, so this is a second kill while the drop still moves. It
    // takes the stage to 1 early, and the end of the drop then leads to 2: the animation stays at
    // frame 9 and no burst of the long fall is counted.
    Hit(part, 20.0f);
    EXPECT_EQ(Count(LastCues(), kBreak), 0);
    EXPECT_EQ(Children<TGimBlastTask>(part).size(), 1u);
    EXPECT_EQ(part->GetFallStage(), 1);
    Frames(10);
    EXPECT_EQ(part->GetFallStage(), 2);
    EXPECT_EQ(part->GetAnimFrame(), 9.0f);
    EXPECT_EQ(part->GetFxNext(), 0);
}

TEST_F(SignPartTest, TheFallsBurstsFireWhenPassedOneAFrameAndNoneAfterTheEnd) {
    // The single neon sign in area 1 bursts at 30, 90, 119 and 168; its fall
    // runs to frame 209 (the sample motion's end less one).
    struct Case {
        const char* what;
        float step;
        std::vector<int> bursts;  // per frame from the second kill on
        int32_t fired;
    };
    // With a step of 21 the fall goes from 9 to 30, 51, 72, 93, 114, 135, 156, 177, 198 and then
    // stops at 209. 30 is not yet past 30, so the bursts come at 51, 93, 135 and 177. With a step
    // of 100 it goes to 109, past 30 and 90, and fires the first; at 209 it fires the second, and
    // having reached the end it leaves 119 and 168 unfired.
    const Case cases[] = {
        {"one frame apart, never at equality: 30 waits a frame", 21.0f, {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0}, 4},
        {"two passed together fire on following frames, the rest never", 100.0f, {1, 1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves its large step set, so loading and the drop go back to single
        // frames here.
        CFrameTimer::SetPausedStep(1.0f);
        CGimSignPart* part = Sign(5);
        ASSERT_NE(part, nullptr);
        Hit(part, 5.0f);
        RunDrop(part);
        ASSERT_EQ(part->GetFallStage(), 1);
        ASSERT_EQ(part->GetAnimFrame(), 9.0f);
        EXPECT_EQ(part->GetFxNext(), 0) << "no burst during the drop";
        CFrameTimer::SetPausedStep(c.step);
        std::vector<int> bursts;
        // The new step must be set before this shot, because the frame run inside Hit already
        // moves the fall on and gives the first entry of the list.
        Hit(part, 5.0f);
        bursts.push_back(Count(LastCues(), kBurst));
        EXPECT_EQ(part->GetAnimEnd(), SAMPLE_SIGN_FALL_FRAMES - 1.0f);
        while (bursts.size() < c.bursts.size()) {
            Frame();
            bursts.push_back(Count(LastCues(), kBurst));
        }
        EXPECT_EQ(bursts, c.bursts);
        EXPECT_EQ(part->GetFxNext(), c.fired);
        EXPECT_EQ(part->GetFallStage(), 2);
        EXPECT_EQ(part->GetAnimFrame(), SAMPLE_SIGN_FALL_FRAMES - 1.0f);
    }
}

TEST_F(SignPartTest, SignsOfArea3NeitherMoveNorBurst) {
    struct Case {
        int32_t area;
        float dropBy;  // the sign's point after the drop, against before
        bool schedule;
    };
    // In area 3 a sign has neither schedule nor motion, so a kill must leave its height unchanged;
    // areas 1 and 2 fall by the same sample distance.
    for (const Case& c : {Case{1, SAMPLE_SIGN_DROP_AT_9, true}, Case{2, SAMPLE_SIGN_DROP_AT_9, true},
                          Case{3, 0.0f, false}}) {
        SCOPED_TRACE(c.area);
        CGimSignboard* board = Board(2, 5, c.area);
        ASSERT_NE(board, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            CGimSignPart* part = board->GetPart(i);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetSchedule() != nullptr, c.schedule);
            EXPECT_EQ(part->GetSchedule(), GimSignScheduleOf(2, c.area, i));
            EXPECT_EQ(part->GetDrawObject()->GetMotion() != nullptr, c.schedule);
            // Read afresh for each part just before its own shot, so that the difference measures
            // this drop alone.
            const float before = part->GetPosition()->y;
            Hit(part, 5.0f);
            RunDrop(part);
            Frame();
            EXPECT_FLOAT_EQ(part->GetPosition()->y - before, c.dropBy) << "part " << i;
        }
    }
}

TEST_F(SignPartTest, LightCodesFollowTheLoopFrame) {
    struct Case {
        float frame;
        int32_t code;
    };
    // Each phase includes its first frame and excludes its last: 45 frames lit, then 15 dark (7),
    // with the lit codes going 4, 3, 5. The pairs such as 44.9 and 45.0 pin both sides of a
    // change.
    const Case cases[] = {{0.0f, 4},   {44.9f, 4},  {45.0f, 7},  {59.9f, 7},  {60.0f, 3},
                          {104.9f, 3}, {105.0f, 7}, {120.0f, 5}, {164.9f, 5}, {165.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(CGimSignPart::LightCodeAt(c.frame), c.code) << c.frame;

    // A stop of every gimmick puts the neon signs back to their loop's start;
    // plain signs and lamps answer dark and keep nothing.
    struct Stop {
        int32_t variant;
        float loopFrame;
        int32_t code;
    };
    for (const Stop& s : {Stop{0, 15.0f, 4}, Stop{1, 0.0f, 7}, Stop{2, 30.0f, 4}, Stop{3, 0.0f, 4},
                          Stop{4, 0.0f, 7}}) {
        SCOPED_TRACE(s.variant);
        CGimSignPart* part = Sign(5, 1, s.variant);
        ASSERT_NE(part, nullptr);
        // Moves the loops well away from their start, or the stop would have nothing to undo. At
        // one loop frame per frame the sign of variant 0 goes from 15 to about 65, where its code
        // would be 3 and not 4.
        Frames(50);
        part->StopAction();
        EXPECT_EQ(part->GetLoopFrame(), s.variant == 1 || s.variant == 4 ? 0.0f : s.loopFrame);
        EXPECT_EQ(part->GetLightCode(), s.code);
    }
}

TEST_F(SignPartTest, TheLoopWrapsAtItsEnd) {
    CGimSignPart* part = Sign(5, 1, 3);  // starts at 0
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetLoopEnd(), SAMPLE_SIGN_LOOP_FRAMES);
    // Read rather than taken as 0, since placing the board has already run some frames.
    const float start = part->GetLoopFrame();
    CFrameTimer::SetPausedStep(7.0f);
    Frames(30);  // 210 frames on
    // One loop length is taken off and the rest is kept, so a step that passes the end loses no
    // time; a wrap that went back to 0 would fail here.
    EXPECT_FLOAT_EQ(part->GetLoopFrame(), start + 210.0f - SAMPLE_SIGN_LOOP_FRAMES);
}

TEST_F(SignPartTest, TheStageLightingNextToANeonSignFollowsItsPhase) {
    BGCtrlRig background;
    background.Create()->SetStage(1);
    CGimSignPart* part = Sign(5, 1, 0);
    ASSERT_NE(part, nullptr);
    const QvVector4 near = {part->GetPosition()->x + 5.0f, part->GetPosition()->y, part->GetPosition()->z, 1.0f};
    // 40 frames of 5 move the loop on by 200, enough to go from about 15 past the last change at
    // 165. The shortest phase lasts 15 loop frames, so a step of 5 cannot jump over one.
    CFrameTimer::SetPausedStep(5.0f);
    std::vector<int32_t> seen;
    for (int i = 0; i < 40; ++i) {
        Frame();
        const int32_t code = TBGCtrl::ClassifyArea(&near);
        EXPECT_EQ(code, part->GetLightCode()) << "loop frame " << part->GetLoopFrame();
        if (std::find(seen.begin(), seen.end(), code) == seen.end()) seen.push_back(code);
    }
    // The codes were gathered in the order they first appeared, so they are sorted before the
    // comparison.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 4, 5, 7}));
    Hit(part, 5.0f);
    EXPECT_EQ(TBGCtrl::ClassifyArea(&near), 7) << "dark once shot down";
}

TEST_F(SignPartTest, LampBoxesBreakOnceAndKeepTheirCollidersAndGlow) {
    CGimSignboard* board = Board(4, 2);
    ASSERT_NE(board, nullptr);
    for (int32_t i = 0; i < GIM_LAMP_BOXES; ++i) {
        auto* lamp = dynamic_cast<CGimSignPart4*>(board->GetPart(i));
        ASSERT_NE(lamp, nullptr) << i;
        // Elements 12 and 14 are the x and z of the matrix's translation. They must match the lamp
        // table and not the place given to the board.
        EXPECT_EQ(lamp->GetMatrix()->m[12], GimLampPositionOf(i).x) << "at its own stage place";
        EXPECT_EQ(lamp->GetMatrix()->m[14], GimLampPositionOf(i).z);
    }
    auto* lamp = dynamic_cast<CGimSignPart4*>(board->GetPart(1));
    Hit(lamp, 2.0f);
    EXPECT_EQ(lamp->IsLampBroken(), 1);
    EXPECT_EQ(lamp->GetRotY(), 0x7FFF);
    EXPECT_EQ(Count(LastCues(), kBreak), 1);
    EXPECT_EQ(Children<TGimBlastTask>(lamp).size(), 1u);
    EXPECT_EQ(lamp->GetDrawObject()->GetModel(), DataBank_GetObject(470, 85)->GetModel());
    // Hit aims at the part's hit collider, so this second shot needs the collider to outlive the
    // break. It must add neither a break cue nor a blast.
    Hit(lamp, 1.0f);
    EXPECT_EQ(lamp->GetHp(), 2) << "the part's hit points are not the lamp's";
    EXPECT_EQ(Count(LastCues(), kBreak), 0);
    EXPECT_EQ(Children<TGimBlastTask>(lamp).size(), 1u);
    EXPECT_NE(lamp->GetHitColl(), nullptr);
    EXPECT_NE(lamp->GetBodyColl(), nullptr);
    EXPECT_NE(lamp->GetSightColl(), nullptr);
    // The glow goes round every 10 frames, broken or not.
    std::vector<int32_t> changes;
    int32_t last = lamp->GetGlowIndex();
    // 30 frames hold exactly three changes of a 10-frame cycle wherever in a phase the count
    // begins, so the test need not line up with the glow first.
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_EQ(lamp->GetGlowObject(), DataBank_GetObject(470, CGimSignPart4::kGlowFirst + lamp->GetGlowIndex()));
        if (lamp->GetGlowIndex() != last) changes.push_back(i);
        last = lamp->GetGlowIndex();
    }
    // An assert and not an expect, because the lines below index three entries.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1] - changes[0], 10);
    EXPECT_EQ(changes[2] - changes[1], 10);
}

}  // namespace
