// A character at a chain of three hiding places of area 1 along x (ids 0, 1
// and 2 at x = 100, 0 and -100, z = -200; each stands at A and covers toward
// +z, where the aim point lies: with no rival it is the origin), with
// scripted input; the shooting step takes the exposure flag and the aim
// third from it. Its motions are the fixture's: waits stand, other one-shot
// motions stand for 10 frames, runs walk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/chara/life_bullet/life_bullet.h"
#include "tests/support/test_hide_place.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace DuelFixture {

using namespace ZpFixture;

class DuelZp : public CZp {
public:
    using CZp::CZp;

    InputFrame feed{};
    std::vector<int32_t> states;  // the action state after each Main

    void CopyInput() override { m_input = feed; }
    void Main() override {
        CZp::Main();
        states.push_back(GetActionState());
    }
    void SetExposure(int32_t on) { m_exposure = on; }
    void SetZoomHoldWord(int32_t v) { m_zoomHold = v; }
    using CZp::DistanceToBase;
    using CZp::RunTurnSpeed;

    const MotionRequest* GetWaitMotion() const override { return &kWaitLoop; }
    const MotionRequest* GetWaitMotionAlt() const override { return &kWaitLoop; }
    const MotionRequest* GetLowAppearMotion() const override { return &kOnce; }
    const MotionRequest* GetStandAppearMotion() const override { return &kOnce; }
    const MotionRequest* GetSideAppearMotion() const override { return &kOnce; }
    const MotionRequest* GetCrouchAppearMotion() const override { return &kOnce; }
    const MotionRequest* GetLowHideMotion() const override { return &kOnce; }
    const MotionRequest* GetStandHideMotion() const override { return &kOnce; }
    const MotionRequest* GetSideHideMotion() const override { return &kOnce; }
    const MotionRequest* GetCrouchHideMotion() const override { return &kOnce; }
    const MotionRequest* GetMoveHideMotion() const override { return &kOnce; }
    const MotionRequest* GetMoveCrouchHideMotion() const override { return &kOnce; }
    const MotionRequest* GetMoveSideHideMotion() const override { return &kOnce; }
    const MotionRequest* GetTurnMotion() const override { return &kOnce; }
    const MotionRequest* GetQuickZoomMotion(int32_t, int32_t) const override { return &kLong; }
    const ZpTimedMotion* GetStartSideRecord(int32_t) const override { return &kStart; }
    const ZpTimedMotion* GetStartRecordA(int32_t) const override { return &kStart; }
    const ZpTimedMotion* GetStartRecordB(int32_t) const override { return &kStart; }
    const ZpTimedMotion* GetStartRecordC(int32_t) const override { return &kStart; }
    const ZpRunRecord* GetRunRecord() const override { return &kRun; }
    const ZpRunRecord* GetRunRecordAlt() const override { return &kRun; }
    const ZpRunRecord* GetLowRunRecord() const override { return &kRun; }
    const ZpPhaseRecord* GetStepRecord() const override { return &kPhase; }
    const ZpPhaseRecord* GetSideStepRecord() const override { return &kPhase; }
    const ZpPhaseRecord* GetSideStepRecordAlt() const override { return &kPhase; }
    const ZpAimRecord* GetAimRecord0() const override { return &kAim; }

    static constexpr MotionRequest kWaitLoop{0, MotionFixture::kCommonBank, MotionFixture::kStand};
    static constexpr MotionRequest kOnce{1, MotionFixture::kCommonBank, MotionFixture::kStand};
    static constexpr MotionRequest kLong{1, MotionFixture::kCommonBank, MotionFixture::kLong60};
    static constexpr ZpTimedMotion kStart{{1, MotionFixture::kCommonBank, MotionFixture::kWalk}, 4.0f, 0};
    static constexpr ZpRunRecord kRun{{0, MotionFixture::kCommonBank, MotionFixture::kWalk}, 0, 0};
    static constexpr ZpPhaseRecord kPhase{&kOnce, {0, 0}, {3.0f, 6.0f, 9.0f}};
    static inline const ZpAimRecord kAim = [] {
        ZpAimRecord r{};
        r.rows.raise = kWaitLoop;
        return r;
    }();
};

class Duel : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The aim thirds are thirds of a 640-pixel screen.
        m_screenWidth = HyGetScreenWidth();
        HySetScreenWidth(640.0f);
        ASSERT_EQ(LifeBullet::Create(), 1);
        const int32_t types[3] = {0, 0, 0};
        LifeBullet::Init(types, 3);
        for (int32_t i = 0; i < 3; ++i) {
            const float x = 100.0f - 100.0f * float(i);
            m_hides.push_back(std::make_unique<TestHidePlace>(1, i, kHideType, QvVector4{x, 0, kChainZ, 1.0f},
                                                         QvVector4{x, 0, kChainZ + 20.0f, 1.0f}));
        }
    }
    void TearDown() override {
        m_hides.clear();
        LifeBullet::Destroy();
        HySetScreenWidth(m_screenWidth);
        ZpTest::TearDown();
    }
    // A character waiting at hiding place 1 on cover side 0, bullets full.
    DuelZp* MakeDuel(int32_t base = 1, int32_t coverSide = 0) {
        auto* zp = new DuelZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset({7, base, coverSide, 0, 0});
        zp->SetActive(1);
        LifeBullet::Reload(0);
        return zp;
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) Frame();
    }
    // Aim at the screen's left (1), centre (2) or right (0) third; -1: off.
    static InputFrame Gun(int32_t third) {
        InputFrame f{};
        if (third < 0) return f;
        f.onScreen = 1;
        f.x = int16_t(third == 1 ? 100 : third == 2 ? 320 : 540);
        f.y = 240;
        return f;
    }

    // Neither of set A nor B: the character stands on the circle around B.
    static constexpr int32_t kHideType = 13;
    // The chain's line, in front of which the aim point lies.
    static constexpr float kChainZ = -200.0f;
    std::vector<std::unique_ptr<TestHidePlace>> m_hides;
    float m_screenWidth = 0.0f;
};

}  // namespace DuelFixture
