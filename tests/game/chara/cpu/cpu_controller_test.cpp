// The computer player: the low-action ring, the weighted choice, the
// scheduler's idling, interrupts and acts, and the low actions' aim, picks
// and give-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/chara/controller/controller_fixture.h"
#include "tests/game/chara/cpu/cpu_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_hide_place.h"

namespace {

using namespace CpuFixture;
using namespace ZpAction;

TEST(CpuLowActionRing, HoldsAtMost999AndRefusesTheNextWithTheMessage) {
    DebugCapture capture(3);
    CpuLowActionRing ring;
    CpuLowAction low{};
    for (int32_t i = 0; i < 999; ++i) {
        low.uid = i;
        ASSERT_TRUE(ring.Push(low)) << i;
    }
    EXPECT_FALSE(capture.Contains("PUT QUEUE ERROR"));
    low.uid = 999;
    EXPECT_FALSE(ring.Push(low));
    EXPECT_TRUE(capture.Contains("PUT QUEUE ERROR"));
    EXPECT_EQ(ring.GetCount(), 999);

    // One taken frees one slot; the ring wraps and keeps the order.
    CpuLowAction out{};
    ASSERT_TRUE(ring.Take(&out));
    EXPECT_EQ(out.uid, 0);
    low.uid = 1000;
    EXPECT_TRUE(ring.Push(low));
    for (int32_t i = 1; i <= 999; ++i) {
        ASSERT_TRUE(ring.Take(&out));
        EXPECT_EQ(out.uid, i == 999 ? 1000 : i);
    }
    EXPECT_FALSE(ring.Take(&out));
}

// Generator A's state, its first draw in [0, 100) worked out by hand, the
// weights of the first candidates and the one chosen.
TEST(CpuChoice, TheSeededDrawFallsInTheSharesOfTheFirstEight) {
    const struct Case {
        uint32_t low, high;
        float draw;
        std::vector<int32_t> weights;
        int32_t chosen;
    } cases[] = {
        // Shares 74.98 (1), 24.99 (2), 0.02 (0).
        {0x12345678u, 0x9abcdef0u, 23.84f, {1, 3000, 1000}, 1},
        {0xdeadbeefu, 0x0badf00du, 98.43f, {1, 3000, 1000}, 2},
        // Ten candidates: only the top eight count (sum 520), shares 19.23
        // (weight 100 at index 9), 17.31 (90 at 8), ...
        {7u, 0x40000000u, 33.00f, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 8},
        // Nothing of weight: candidate 0.
        {7u, 0x40000000u, 33.00f, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        ThinkCandidateList list{};
        for (size_t i = 0; i < c.weights.size(); ++i) list.items[i].weight = c.weights[i];
        list.count = int32_t(c.weights.size());
        qvRandomSwapStateA(c.low, c.high);
        EXPECT_NEAR(qvRandomFloat(100.0f), c.draw, 0.01f);
        qvRandomSwapStateA(c.low, c.high);
        EXPECT_EQ(CCpuController::ChooseCandidate(&list), c.chosen) << c.draw;
        EXPECT_EQ(list.count, 0);
    }
}

class Cpu : public CpuTest {};

TEST_F(Cpu, WithoutACandidateItIdlesRepeatingItsLastInputOnce) {
    // APPEAR of 5 frames at the left edge, offered at rank 0 only.
    OneActTable appear({ACT_APPEAR, 1, 0, 0, 0, 5, 0});
    for (int32_t rank = 1; rank < 16; ++rank) appear.entry.weights[rank] = 0;
    UseTable(&appear.table);
    Step();
    ASSERT_EQ(m_cpu->GetCurrentAct(), ACT_APPEAR);
    RankSetLevel(1);  // from now on nothing has weight: only NONE
    int frames = 0;
    while (m_cpu->GetActExec() != 0 && frames < 20) {
        const InputFrame waiting = *m_cpu->GetInputFrame();
        Step();
        ++frames;
        if (m_cpu->GetActExec() != 0) {
            EXPECT_EQ(m_cpu->GetInputFrame()->onScreen, 1);
            EXPECT_EQ(m_cpu->GetInputFrame()->x, 0) << "leaning to the left edge";
        } else {
            EXPECT_EQ(std::memcmp(m_cpu->GetInputFrame(), &waiting, sizeof waiting), 0)
                << "repeated once";
        }
    }
    EXPECT_EQ(frames, 6) << "five frames of waiting, the act's end";
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(m_cpu->GetCurrentAct(), ACT_NONE);
        EXPECT_TRUE(ControllerFixture::AllZero(*m_cpu->GetInputFrame())) << i;
    }
}

TEST_F(Cpu, AnArmedInterruptCancelsTheRunningActButNotARecovery) {
    OneActTable wait({ACT_WAIT, 0, 0, 0, 0, 500, 0});
    UseTable(&wait.table);
    Step();
    ASSERT_EQ(m_cpu->GetCurrentAct(), ACT_WAIT);
    ASSERT_EQ(m_cpu->GetActExec(), 1);
    ASSERT_EQ(m_cpu->GetQueuedCount() + (m_cpu->HasLowAction() ? 1 : 0), 1);

    // Damaged: the delay (60 at rank 0) arms and the wait is dropped at once.
    m_own->Enter(BaseDamage);
    ASSERT_TRUE(m_own->IsDamaged());
    m_cpu->Update();
    EXPECT_EQ(m_cpu->GetThink()->IsArmed(), 1);
    m_cpu->Update();
    EXPECT_EQ(m_cpu->GetCurrentAct(), ACT_NONE);
    EXPECT_FALSE(m_cpu->HasLowAction());
    EXPECT_EQ(m_cpu->GetQueuedCount(), 0);
    int frames = 2;
    while (m_cpu->GetCurrentAct() != ACT_RECOVER && frames < 100) {
        m_cpu->Update();
        EXPECT_NE(m_cpu->GetCurrentAct(), ACT_WAIT);
        ++frames;
    }
    EXPECT_EQ(frames, 61) << "fired the delay's number of frames after it was armed";
    ASSERT_EQ(m_cpu->GetCurrentAct(), ACT_RECOVER);
    // Still damaged: armed again, and the recovery runs on.
    for (int i = 0; i < 5; ++i) {
        m_cpu->Update();
        EXPECT_EQ(m_cpu->GetThink()->IsArmed(), 1);
        EXPECT_EQ(m_cpu->GetCurrentAct(), ACT_RECOVER) << i;
    }
}

TEST_F(Cpu, MoveDefenseAtItsDestinationEndsAtOnce) {
    m_own->Reset(Start(12, 2));  // base value 2; move code 5 aims at value 2
    m_own->SetActive(1);
    OneActTable move({ACT_MOVE_DEFENSE, 5, 0, 0, 0, 30, 0});
    UseTable(&move.table);
    Step();
    EXPECT_EQ(m_cpu->GetCurrentAct(), ACT_MOVE_DEFENSE);
    EXPECT_EQ(m_cpu->GetActRecord().mode, 2);
    EXPECT_EQ(m_cpu->GetActExec(), 0);
    EXPECT_EQ(m_cpu->GetActionUID(), 0) << "nothing pushed";
}

TEST_F(Cpu, ShotEnemyAimsAtTheScreenCentreWhenTheRivalIsBehindTheCamera) {
    LookAt({0, 0, -30.0f}, {0, 0, -60.0f});  // the rival at the origin is behind
    m_cpu->Push(CPU_LOW_SHOT_ENEMY, 0, 2);
    Step();
    Step();
    const InputFrame& frame = *m_cpu->GetInputFrame();
    EXPECT_EQ(frame.x, m_width / 2);
    EXPECT_EQ(frame.y, m_height / 2);
    EXPECT_EQ(frame.onScreen, 1);
}

// Runs SHOT_ENEMY at body part 2 until it fires; before each frame the
// rival's part on the screen and the jitter's two draws (generator B, from
// a fixed state) are worked out as the controller will find them.
class CpuShot : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_own->Enter(BaseAttack);
    }
    struct Shot {
        InputFrame frame;
        int32_t x, y;  // the target: the part plus the jitter
    };
    Shot Shoot() {
        m_cpu->Push(CPU_LOW_SHOT_ENEMY, 0, 2);
        m_cpu->PushWait(5.0f, 0);  // a low action after the shot: no idle repeat
        for (int i = 0; i < 130; ++i) {
            QvVector4 part;
            m_rival->GetBonePosition(&part, m_rival->GetPartBone(2));
            int32_t px = 0, py = 0;
            EXPECT_EQ(ProjectToScreen(&px, &py, GetPlayerCamera(0), &part), 1);
            qvRandomSwapStateB(0x1234u, 0x5678u);
            const int32_t d = 20;  // type 0 at rank 0 (40), halved in screen mode 1
            const int32_t scale = m_cpu->GetVisibility() != 0 ? 1 : 2;
            qvRandomInt(14);  // the idle choice's act NONE draws its body part first
            const int32_t dx = (int32_t(qvRandomInt(d)) - d / 2) * scale;
            const int32_t dy = (int32_t(qvRandomInt(d)) - d / 2) * scale;
            qvRandomSwapStateB(0x1234u, 0x5678u);
            const int32_t finished = m_cpu->GetFinishUID();
            Step();
            if (m_cpu->GetFinishUID() != finished)
                return {*m_cpu->GetInputFrame(), px + dx, py + dy};
        }
        return {};
    }
};

TEST_F(CpuShot, AccuracyMovesTheCursorThatShareOfTheWay) {
    int16_t fromX = 0, fromY = 0;
    m_cpu->GetCursor(&fromX, &fromY);
    ASSERT_EQ(fromX, m_width / 2);
    const Shot shot = Shoot();
    ASSERT_EQ(shot.frame.triggerPressed, 1);
    const float a = 0.76f;
    EXPECT_EQ(shot.frame.x, int32_t(float(shot.x) * a + float(fromX) * (1.0f - a)));
    EXPECT_EQ(shot.frame.y, int32_t(float(shot.y) * a + float(fromY) * (1.0f - a)));
    EXPECT_GT(std::abs(shot.x - fromX) + std::abs(shot.y - fromY), 20)
        << "the target lies off the centre";
    int16_t cx = 0, cy = 0;
    m_cpu->GetCursor(&cx, &cy);
    EXPECT_EQ(cx, shot.frame.x);
    EXPECT_EQ(m_cpu->IsFriendlyTarget(), 0);
}

// A gimmick of the owner's area that owns the collider the pick hits.
class OwnAreaGimmick : public TestHidePlace {
public:
    OwnAreaGimmick() : TestHidePlace(1, 0, 25, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}) {}
    bool OwnsCollider(int32_t owner) const override { return owner == 77; }
};

TEST_F(CpuShot, APickOnAnOwnAreaGimmickHoldsTheTriggerAndGivesUpTheAct) {
    OwnAreaGimmick gimmick;
    m_own->pickObject = 77;
    OneActTable shots({ACT_SHOT_ENEMY, 0, 1, 3, 5, 10, 0});
    UseTable(&shots.table);
    bool fired = false;
    int frames = 0;
    while (m_cpu->IsFriendlyTarget() == 0 && frames < 200) {
        Step();
        fired = fired || m_cpu->GetInputFrame()->triggerPressed != 0;
        ++frames;
    }
    ASSERT_EQ(m_cpu->IsFriendlyTarget(), 1);
    EXPECT_FALSE(fired);
    EXPECT_EQ(m_cpu->GetInputFrame()->onScreen, 1);
    ASSERT_EQ(m_cpu->GetCurrentAct(), ACT_SHOT_ENEMY);
    ASSERT_GT(m_cpu->GetQueuedCount(), 0) << "two shots to go";
    // The act gives up: acts and queue reset.
    m_cpu->Update();
    EXPECT_EQ(m_cpu->IsFriendlyTarget(), 0);
    EXPECT_EQ(m_cpu->IsGiveUp(), 0);
    EXPECT_EQ(m_cpu->GetCurrentAct(), ACT_NONE);
    EXPECT_EQ(m_cpu->GetActExec(), 0);
    EXPECT_EQ(m_cpu->GetQueuedCount(), 0);
    EXPECT_FALSE(m_cpu->HasLowAction());
}

// A gimmick whose aim point the test places.
class AimedGimmick : public TestHidePlace {
public:
    explicit AimedGimmick(const QvVector4& at) : TestHidePlace(2, 1, 0, at, at), m_at(at) {}
    const QvVector4* GetAreaPoint() override { return &m_at; }
    const QvVector4& At() const { return m_at; }

private:
    QvVector4 m_at;
};

// SHOT_GIMMICK fires only while the gimmick's aim point is on the screen:
// one off to the side gets no shot and no cursor clamped to the edge.
TEST_F(CpuShot, ShotGimmickFiresOnlyOnTheScreen) {
    const struct {
        QvVector4 at;
        bool fires;
    } cases[] = {{{3.0f, 2.0f, 0, 1.0f}, true}, {{200.0f, 0, 0, 1.0f}, false}, {{0, -150.0f, 0, 1.0f}, false}};
    for (const auto& c : cases) {
        AimedGimmick gimmick(c.at);
        const int32_t index = GimMgrIndexOf(&gimmick);
        ASSERT_EQ(GimMgrGetAt(index), &gimmick);
        ASSERT_EQ(GimMgrGetAt(index)->GetAreaPoint(), &gimmick.At());
        int32_t px = 0, py = 0;
        ASSERT_EQ(ProjectToScreen(&px, &py, GetPlayerCamera(0), &c.at), 1);
        m_cpu->Push(CPU_LOW_SHOT_GIMMICK, 0, index);
        m_cpu->PushWait(5.0f, 0);  // a low action after the shot: no idle repeat
        // The frame in which the shot's low action finishes.
        const int32_t finished = m_cpu->GetFinishUID();
        bool fired = false;
        for (int i = 0; i < 130 && m_cpu->GetFinishUID() == finished; ++i) {
            Step();
            fired = fired || m_cpu->GetInputFrame()->triggerPressed != 0;
        }
        ASSERT_NE(m_cpu->GetFinishUID(), finished) << "the low action ends";
        EXPECT_EQ(m_cpu->IsGiveUp(), 0) << px << ", " << py;
        EXPECT_EQ(fired, c.fires) << c.at.x << ", " << c.at.y;
        for (int i = 0; i < 8; ++i) Step();
    }
}

// Low actions that wait for something that never comes give up after their
// limit: the own character never may shoot in BaseWait, never moves, never
// zooms, and in MoveLoop is neither hiding nor waiting.
TEST_F(Cpu, LowActionsGiveUpAfterTheirLimits) {
    const struct Case {
        int32_t type;
        int32_t state;
        int32_t limit;
    } cases[] = {
        {CPU_LOW_SHOT_ENEMY, BaseWait, 120},  {CPU_LOW_MOVE_START, BaseWait, 60},
        {CPU_LOW_NORMAL_ZOOM, BaseWait, 300}, {CPU_LOW_STATE_WAIT, BaseWait, 77},
        {CPU_LOW_MOVE_END, MoveLoop, 1200},
    };
    for (const Case& c : cases) {
        m_own->Enter(c.state);
        m_cpu->Push(c.type, 0, c.type == CPU_LOW_STATE_WAIT ? MoveLoop : 2, c.limit);
        m_cpu->Update();  // loaded
        const int32_t finished = m_cpu->GetFinishUID();
        int frames = 0;
        while (m_cpu->GetFinishUID() == finished && frames < 2000) {
            m_cpu->Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.limit) << c.type;
        EXPECT_EQ(m_cpu->IsGiveUp(), 1) << c.type;
    }
}

}  // namespace
