// Teaching lessons driven frame by frame on the writer-made lesson banks with
// scripted live gun records and characters whose states a small world model
// sets from the records the lesson writes: the played path gives the success
// mark, a path that does not do what the text asks plays itself after the
// patience and gives the failure mark, and the next lesson starts in both.
#include "tests/game/bosses/tutorial/tutorial_lesson_paths_fixture.h"

// Kamae01: come out (the record's gun on screen) and shoot the opponent.
// The world: the player attacks while the record's gun is on screen; the
// opponent reacts to a pulled trigger of an attacking player.
TEST_F(TutorialLessonPaths, Kamae01PlayedSucceedsWithoutInputFailsAndAtOneBulletFailsUnhit) {
    struct Case {
        const char* name;
        bool gunOnScreen, trigger, lastBullet;
        Verdict verdict;
        bool slow;  // only after the patience
    };
    const Case cases[] = {
        {"played", true, true, false, Verdict::Good, false},
        {"no input", false, false, false, Verdict::Failed, true},
        {"one bullet left", true, false, true, Verdict::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProbe* t = Start(CTutorial2::kKamae01);
        m_player->SetBullets(6);
        m_rival->state = ZpAction::BaseWait;
        bool rivalHit = false;
        const PathResult r = Run(
            t, [&](int) { return Gun(c.gunOnScreen, c.trigger); },
            [&](const InputFrame& player, const InputFrame&) {
                m_player->state = player.onScreen != 0 ? ZpAction::BaseAttack : ZpAction::BaseWait;
                if (c.lastBullet && t->GetPhase() == 2) m_player->SetBullets(1);
                const bool shot = m_player->state == ZpAction::BaseAttack && player.triggerPressed != 0;
                if (shot) rivalHit = true;
                m_rival->state = shot ? ZpAction::BaseDamage : ZpAction::BaseWait;
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.next, CTutorial2::kHide);
        if (c.slow) {
            EXPECT_GE(r.verdictFrame, int(CTutorial2::kPatience) - 2) << "plays itself after the patience";
        } else {
            EXPECT_LT(r.verdictFrame, int(CTutorial2::kPatience));
        }
        if (c.lastBullet) {
            EXPECT_FALSE(rivalHit);
        }
        t->Kill();
        m_system.DeleteKilled();
    }
}

// Hide: under fire the character takes cover when the live gun leaves the
// screen. The world: a record without the gun on screen sends the character
// into cover once; from cover it waits. Reloading is refused until the Exit.
TEST_F(TutorialLessonPaths, HideTakesCoverOnlyWhenTheGunLeavesTheScreenElseByItselfAfterThePatience) {
    struct Case {
        const char* name;
        int gunLeavesAt;  // the frame the live gun leaves the screen (-1 never)
        Verdict verdict;
    };
    const Case cases[] = {
        {"gun taken off the screen", 200, Verdict::Good},
        {"gun kept on the screen", -1, Verdict::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProbe* t = Start(CTutorial2::kHide);
        m_player->state = ZpAction::BaseWait;
        bool hidden = false;
        int hidAt = -1, frame = 0;
        bool reloadAllowedDuring = true;
        const PathResult r = Run(
            t, [&](int f) { return Gun(c.gunLeavesAt < 0 || f < c.gunLeavesAt, 0); },
            [&](const InputFrame& player, const InputFrame&) {
                ++frame;
                reloadAllowedDuring = reloadAllowedDuring && m_player->IsReloadAllowed() != 0;
                if (hidden) {
                    m_player->state = ZpAction::BaseWait;
                } else if (player.onScreen == 0) {
                    m_player->state = ZpAction::BaseHide;
                    hidden = true;
                    hidAt = frame;
                    EXPECT_EQ(t->GetPhase(), 2) << "cover only in the lesson's phase 2";
                }
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.next, CTutorial2::kRightPedal);
        EXPECT_FALSE(reloadAllowedDuring);
        EXPECT_EQ(m_player->IsReloadAllowed(), 1) << "allowed again by the Exit";
        if (c.gunLeavesAt >= 0) {
            EXPECT_GE(hidAt, c.gunLeavesAt) << "not before the gun left";
        } else {
            EXPECT_GE(hidAt, int(CTutorial2::kPatience) - 2) << "by itself after the patience";
        }
        t->Kill();
        m_system.DeleteKilled();
    }
}

// RightPedal: pedal A moves the character to the next place. In phase 2 only
// pedal A of the live record reaches the player's record; after the move the
// lesson waits for the character to stand at place 2.
TEST_F(TutorialLessonPaths, RightPedalPassesOnlyPedalAAndWaitsForPlaceTwoAfterTheMove) {
    const int32_t area = m_player->GetAreaNo();
    TestHidePlace place1(area, 1, 13, {0, 0, 0, 1.0f}, {0, 0, 10.0f, 1.0f});
    TestHidePlace place2(area, 2, 13, {30.0f, 0, 0, 1.0f}, {30.0f, 0, 10.0f, 1.0f});
    struct Case {
        const char* name;
        bool pedals;
        Verdict verdict;
    };
    const Case cases[] = {
        {"pedal pressed", true, Verdict::Good},
        {"no input", false, Verdict::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProbe* t = Start(CTutorial2::kRightPedal);
        m_player->state = ZpAction::BaseWait;
        m_player->SetBaseId(1);
        int moving = -1;  // frames of the move left (-1 not moving)
        bool onlyPedalA = true, waitedAtArrival = false;
        int32_t phase = -1;  // the phase the frame's step runs
        const PathResult r = Run(
            t,
            [&](int) {
                phase = t->GetPhase();
                InputFrame f = Gun(1, 1);
                if (c.pedals) f.pedalAHeld = f.pedalAPressed = f.pedalBHeld = f.pedalBPressed = 1;
                return f;
            },
            [&](const InputFrame& player, const InputFrame&) {
                if (phase == 2) {
                    onlyPedalA = onlyPedalA && player.pedalBHeld == 0 && player.triggerHeld == 0 &&
                                 player.onScreen == 0 && player.pedalAHeld == (c.pedals ? 1 : 0);
                }
                if (moving < 0 && m_player->GetBaseId() == 1 && player.pedalAHeld != 0) moving = 40;
                if (moving > 0) {
                    m_player->state = ZpAction::MoveLoop;
                    if (--moving == 0) {
                        // Arrived: first standing at place 2 is what ends the lesson.
                        m_player->state = ZpAction::BaseWait;
                        m_player->SetBaseId(2);
                        waitedAtArrival = t->GetCurrentLesson() == CTutorial2::kRightPedal;
                    }
                }
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.next, CTutorial2::kMieru);
        EXPECT_TRUE(onlyPedalA);
        EXPECT_TRUE(waitedAtArrival) << "the lesson stayed through the move";
        EXPECT_EQ(moving, 0);
        t->Kill();
        m_system.DeleteKilled();
    }
}

// Kamae03: the character is already out; shoot the opponent, who then takes
// cover. The world: an aimed pulled trigger hits the opponent, who reacts for
// a frame and then waits in cover.
TEST_F(TutorialLessonPaths, Kamae03PlayedSucceedsAndWithoutInputPlaysItselfAfterThePatience) {
    struct Case {
        const char* name;
        bool trigger;
        Verdict verdict;
    };
    const Case cases[] = {{"played", true, Verdict::Good}, {"no input", false, Verdict::Failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProbe* t = Start(CTutorial2::kKamae03);
        m_player->state = ZpAction::BaseAttack;
        m_rival->state = ZpAction::BaseAttack;
        const PathResult r = Run(
            t, [&](int) { return Gun(1, c.trigger); },
            [&](const InputFrame& player, const InputFrame&) {
                if (m_rival->state == ZpAction::BaseDamage) {
                    m_rival->state = ZpAction::BaseWait;
                } else if (m_rival->state == ZpAction::BaseAttack && player.triggerPressed != 0) {
                    m_rival->state = ZpAction::BaseDamage;
                }
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.next, CTutorial2::kHaikei);
        if (c.trigger) {
            EXPECT_LT(r.verdictFrame, int(CTutorial2::kPatience));
        } else {
            EXPECT_GE(r.verdictFrame, int(CTutorial2::kPatience) - 2);
        }
        t->Kill();
        m_system.DeleteKilled();
    }
}
