// The later teaching lessons on the same fixtures: shooting a background
// object (Haikei), the startling event and the step back (Bikkuri) and the
// zoom for a head shot (Zoom), each played and left without input.
#include <set>
#include <string>

#include "game/stage/zoom/zoom_ctrl.h"
#include "tools/formats/tutorial_banks.h"
#include "tests/game/bosses/tutorial/tutorial_lesson_paths_fixture.h"

namespace {

// A trigger pulled every tenth frame (held and pressed in that frame).
InputFrame Pulling(int frame) { return Gun(1, frame % 10 == 0 ? 1 : 0); }
InputFrame NoGun(int) { return InputFrame{}; }

// The places of both areas: the player's 1 and 2 (area 1), the opponent's
// 1 and 2 (area 2); gimmick 1 of the opponent's area is the background
// object, with three hit points.
struct Places {
    Places(int32_t playerArea, int32_t rivalArea)
        : player1(playerArea, 1, 13, {0, 0, 0, 1.0f}, {0, 0, 10.0f, 1.0f}),
          player2(playerArea, 2, 13, {30.0f, 0, 0, 1.0f}, {30.0f, 0, 10.0f, 1.0f}),
          rival1(rivalArea, 1, 13, {0, 0, 100.0f, 1.0f}, {0, 0, 90.0f, 1.0f}),
          rival2(rivalArea, 2, 13, {30.0f, 0, 100.0f, 1.0f}, {30.0f, 0, 90.0f, 1.0f}) {
        Reset();
    }
    // As Practice leaves them: every gimmick's damage off; the object whole.
    void Reset() {
        for (TestHidePlace* g : {&player1, &player2, &rival1, &rival2}) g->SetDamageable(0);
        rival1.SetHp(3, 3);
    }
    bool AllDamageable() const {
        return player1.IsDamageable() && player2.IsDamageable() && rival1.IsDamageable() && rival2.IsDamageable();
    }
    TestHidePlace player1, player2, rival1, rival2;
};

// A character walking from one place to the next: `frames` of MoveLoop,
// then standing (BaseWait) at the place.
struct Walk {
    int left = -1;
    int32_t to = 0;
    void Start(int32_t place, int frames) {
        to = place;
        left = frames;
    }
    // True in the frame it arrives.
    bool Step(LessonChara* chara) {
        if (left < 0) return false;
        chara->state = ZpAction::MoveLoop;
        if (--left > 0) return false;
        left = -1;
        chara->state = ZpAction::BaseWait;
        chara->SetBaseId(to);
        return true;
    }
    bool Walking() const { return left >= 0; }
};

}  // namespace

// Haikei: the player comes out, the background object is marked, and shots
// at it count only once its damage is switched on at the end of phase 3;
// its last hit point gives the verdict; the opponent's life becomes 150, and
// the opponent, knocked down by the blast, gets pedal A until it moves off.
// The world: the player attacks while its record's gun is on screen; a
// pulled trigger of an attacking player takes a hit point off a damageable
// object; the object's end knocks the opponent down; pedal A of a downed
// opponent sets it moving.
TEST_F(TutorialLessonPaths, HaikeiTheObjectsLastHitPointGivesTheVerdictAndTheOpponentMovesOn) {
    Places places(m_player->GetAreaNo(), m_rival->GetAreaNo());
    struct Case {
        const char* name;
        InputFrame (*live)(int);
        Verdict verdict;
    };
    const Case cases[] = {{"played", Pulling, Verdict::Good}, {"no input", NoGun, Verdict::Failed}};
    int textCutShort[2] = {0, 0};  // frames of phase 3, by case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        places.Reset();
        TutorialProbe* t = Start(CTutorial2::kHaikei);
        m_player->state = ZpAction::BaseWait;
        m_player->SetBullets(1);
        m_rival->state = ZpAction::BaseWait;
        int shotsBeforeDamage = 0, hitAt = -1, frame = 0, phase3At = -1, phase4At = -1;
        bool pedalOnlyWhileDown = true, pedalSeen = false;
        const PathResult r = Run(
            t, c.live, [&](const InputFrame& player, const InputFrame& rival) {
                ++frame;
                if (phase3At < 0 && t->GetPhase() == 3) phase3At = frame;  // the patience restarted
                if (phase4At < 0 && t->GetPhase() == 4) phase4At = frame;
                m_player->state = player.onScreen != 0 ? ZpAction::BaseAttack : ZpAction::BaseWait;
                const bool shot = m_player->state == ZpAction::BaseAttack && player.triggerPressed != 0;
                if (shot && !places.rival1.IsDamageable()) ++shotsBeforeDamage;
                if (shot && places.rival1.IsDamageable() && places.rival1.GetHp() > 0) {
                    places.rival1.SetHp(places.rival1.GetHp() - 1, 3);
                    if (places.rival1.GetHp() == 0) {
                        hitAt = frame;
                        m_rival->state = ZpAction::GoOffDown;
                    }
                }
                if (rival.pedalAHeld != 0) {
                    pedalSeen = true;
                    pedalOnlyWhileDown = pedalOnlyWhileDown && m_rival->IsDown();
                    m_rival->state = ZpAction::MoveLoop;
                }
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.goods + r.fails, 1);
        EXPECT_EQ(r.next, CTutorial2::kBikkuri);
        EXPECT_EQ(r.texts, (std::vector<int32_t>{22, 24, 36}));
        EXPECT_EQ(r.results, (std::vector<int32_t>{23}));
        EXPECT_EQ(m_player->GetBullets(), m_player->GetMagazineSize()) << "a full magazine at Init";
        EXPECT_GT(hitAt, phase4At);
        EXPECT_EQ(shotsBeforeDamage, 0) << "no trigger passed before the damage is on";
        textCutShort[&c - cases] = phase4At - phase3At;
        if (c.verdict == Verdict::Good) {
            EXPECT_LT(hitAt - phase3At, int(CTutorial2::kPatience));
        } else {
            EXPECT_GE(hitAt - phase3At, int(CTutorial2::kPatience) - 2) << "auto-aim after the patience";
        }
        EXPECT_EQ(LifeBullet::GetSentLife(1), 150);
        EXPECT_TRUE(pedalSeen);
        EXPECT_TRUE(pedalOnlyWhileDown);
        EXPECT_FALSE(t->GetObjectMark()->IsVisible());
        t->Kill();
        m_system.DeleteKilled();
    }
    EXPECT_LT(textCutShort[0], textCutShort[1]) << "the live trigger of phase 3 cut the text short";
}

// Bikkuri: the opponent walks from place 1 to place 2 on its pedal A and
// comes out; every gimmick's damage goes on; under its fire the player's
// character notices its cover, and pedal B (live, or forced after the
// patience) steps it back to place 1, which ends the lesson.
// The world: the opponent walks on a pressed pedal A while it stands and
// comes out at place 2 when its record's gun is on screen; three of its
// shots at a damageable cover make the player notice it; pedal B walks the
// player from place 2 to place 1.
TEST_F(TutorialLessonPaths, BikkuriTheOpponentAdvancesThePlayerNoticesAndStepsBackOnPedalB) {
    Places places(m_player->GetAreaNo(), m_rival->GetAreaNo());
    struct Case {
        const char* name;
        bool pedalB;
        Verdict verdict;
    };
    const Case cases[] = {{"pedal B pressed", true, Verdict::Good}, {"no input", false, Verdict::Failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        places.Reset();
        TutorialProbe* t = Start(CTutorial2::kBikkuri);
        m_player->state = ZpAction::BaseWait;
        m_player->SetBaseId(2);
        m_player->NoticeNothing();
        m_rival->state = ZpAction::BaseWait;
        m_rival->SetBaseId(1);
        m_rival->SetBullets(0);
        Walk rivalWalk, playerWalk;
        int hitsOnCover = 0, noticedAt = -1, frame = 0;
        bool allDamageable = false, rivalOutAtTwo = false, pedalWhileMoving = false;
        const PathResult r = Run(
            t,
            [&](int) {
                InputFrame g = Gun(1, 0);
                if (c.pedalB && t->GetPhase() >= 5) g.pedalBHeld = g.pedalBPressed = 1;
                return g;
            },
            [&](const InputFrame& player, const InputFrame& rival) {
                ++frame;
                if (rival.pedalAPressed != 0 && m_rival->IsMoving()) pedalWhileMoving = true;
                if (!rivalWalk.Walking() && m_rival->GetBaseId() == 1 && rival.pedalAPressed != 0) {
                    rivalWalk.Start(2, 30);
                }
                if (!rivalWalk.Step(m_rival) && !rivalWalk.Walking() && m_rival->GetBaseId() == 2 &&
                    rival.onScreen != 0) {
                    m_rival->state = ZpAction::BaseAttack;
                    rivalOutAtTwo = true;
                }
                allDamageable = places.AllDamageable();
                if (rival.triggerPressed != 0 && places.player2.IsDamageable() && noticedAt < 0 &&
                    ++hitsOnCover == 3) {
                    m_player->NoticeGimmick();
                    noticedAt = frame;
                }
                if (!playerWalk.Walking() && m_player->GetBaseId() == 2 && player.pedalBHeld != 0) {
                    playerWalk.Start(1, 30);
                }
                playerWalk.Step(m_player);
            });
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.goods + r.fails, 1);
        EXPECT_EQ(r.next, CTutorial2::kZoom);
        EXPECT_TRUE(rivalOutAtTwo);
        EXPECT_FALSE(pedalWhileMoving) << "pedal A only while the opponent stands";
        EXPECT_EQ(m_rival->GetBullets(), m_rival->GetMagazineSize()) << "a full magazine at Init";
        EXPECT_TRUE(allDamageable);
        EXPECT_GT(noticedAt, 0);
        EXPECT_EQ(r.texts, (std::vector<int32_t>{38, 18}));
        EXPECT_EQ(r.results, (std::vector<int32_t>{17}));
        EXPECT_EQ(m_player->GetBaseId(), 1);
        EXPECT_EQ(m_player->state, ZpAction::BaseWait);
        t->Kill();
        m_system.DeleteKilled();
    }
}

// Zoom: the opponent at place 2 comes out, the player comes out and is
// told to zoom; while it aims (gun on screen, no trigger passed) the zoom
// comes, then a head shot ends the lesson. Leaving zoom before the head shot
// goes back to phase 1, and the texts and marks of phases 2 to 5 come again.
// The world: the player attacks while its record's gun is on screen; forty
// frames of aim from the attack stance zoom (camera mode 3, state Zoom); a
// record without the gun leaves the zoom; a pulled trigger in zoom is a
// head shot.
TEST_F(TutorialLessonPaths, ZoomAHeadShotInZoomEndsItLeavingZoomFirstGoesBackToPhaseOne) {
    Places places(m_player->GetAreaNo(), m_rival->GetAreaNo());
    struct Case {
        const char* name;
        bool aim, leaveOnce;
        Verdict verdict;
        int goods, fails;
        std::vector<int32_t> texts, results;
    };
    const Case cases[] = {
        {"played", true, false, Verdict::Good, 2, 0, {25, 27, 29}, {26, 28}},
        {"left zoom once", true, true, Verdict::Good, 3, 0, {25, 27, 29, 25, 27, 29}, {26, 28, 26, 28}},
        {"no input", false, false, Verdict::Failed, 0, 2, {25, 27, 29}, {26, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProbe* t = Start(CTutorial2::kZoom);
        m_player->state = ZpAction::BaseWait;
        m_player->SetBaseId(1);
        m_player->SetBullets(1);
        m_player->SetAttackEnable(0);  // as Practice leaves it
        m_rival->state = ZpAction::BaseWait;
        m_rival->SetBaseId(2);
        m_rival->SetBullets(6);
        int aimed = 0, inSix = 0, left = 0, returnedToOne = 0;
        // The words of the action row while the player waits for the zoom
        // (phase 4) and once zoomed (phase 6).
        std::set<std::string> beforeZoom, inZoom;
        int32_t lastPhase = -1, stepPhase = -1;  // the phase the frame's step runs
        bool triggerBeforeSix = false;
        const PathResult r = Run(
            t,
            [&](int) {
                stepPhase = t->GetPhase();
                if (!c.aim) return InputFrame{};
                const bool six = t->GetPhase() == 6;
                inSix = six ? inSix + 1 : 0;
                // Off the screen for ten frames of the first phase 6.
                if (c.leaveOnce && six && left == 0 && inSix > 5) return InputFrame{};
                // The trigger pulled while told to zoom, too: not passed.
                return Gun(1, (six && inSix > 20) || t->GetPhase() == 4 ? 1 : 0);
            },
            [&](const InputFrame& player, const InputFrame& rival) {
                const int32_t phase = t->GetPhase();
                if (phase == 4) beforeZoom.insert(TutorialLessonWords(t->GetResultItem()).text);
                if (phase == 6) inZoom.insert(TutorialLessonWords(t->GetResultItem()).text);
                if (lastPhase == 6 && phase == 1) ++returnedToOne;
                lastPhase = phase;
                if (stepPhase < 6 && t->GetCurrentLesson() == CTutorial2::kZoom && player.triggerHeld != 0) {
                    triggerBeforeSix = true;
                }
                if (rival.onScreen != 0 && m_rival->GetBaseId() == 2) m_rival->state = ZpAction::BaseAttack;
                if (m_player->state == ZpAction::Zoom) {
                    if (player.onScreen == 0) {
                        ++left;
                        m_player->state = ZpAction::BaseWait;
                        SetTestPlayerCameraMode(0, 0);
                        aimed = 0;
                    } else if (player.triggerPressed != 0) {
                        m_rival->state = ZpAction::HeadShot;
                    }
                    return;
                }
                m_player->state = player.onScreen != 0 ? ZpAction::BaseAttack : ZpAction::BaseWait;
                aimed = m_player->state == ZpAction::BaseAttack && !t->IsWorldFrozen() ? aimed + 1 : 0;
                if (aimed >= 40) {
                    m_player->state = ZpAction::Zoom;
                    SetTestPlayerCameraMode(0, 3);
                }
            },
            6000);
        SetTestPlayerCameraMode(0, -1);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.goods, c.goods);
        EXPECT_EQ(r.fails, c.fails);
        EXPECT_EQ(r.next, CTutorial2::kHeadShot);
        EXPECT_EQ(r.texts, c.texts);
        EXPECT_EQ(r.results, c.results);
        EXPECT_EQ(returnedToOne, c.leaveOnce ? 1 : 0);
        // A player who has not zoomed in is told to zoom (the row read ZOOMED
        // IN before the zoom), a zoomed one to shoot the head.
        EXPECT_FALSE(beforeZoom.empty());
        for (const std::string& words : beforeZoom) {
            EXPECT_NE(words.find("ZOOM"), std::string::npos) << words;
            EXPECT_EQ(words.find("ZOOMED"), std::string::npos) << words;
        }
        EXPECT_FALSE(inZoom.empty());
        for (const std::string& words : inZoom) EXPECT_NE(words.find("HEAD"), std::string::npos) << words;
        EXPECT_FALSE(triggerBeforeSix) << "no trigger before the head-shot phase";
        EXPECT_EQ(m_player->GetBullets(), m_player->GetMagazineSize()) << "a full magazine";
        m_player->state = ZpAction::BaseAttack;
        EXPECT_TRUE(m_player->IsAttacking()) << "the player's attack switched on";
        if (!c.aim) {
            EXPECT_GE(r.frames, int(3 * CTutorial2::kPatience) - 2) << "plays itself after 1800 frames";
        } else {
            EXPECT_LT(r.frames, int(3 * CTutorial2::kPatience));
        }
        t->Kill();
        m_system.DeleteKilled();
    }
}
