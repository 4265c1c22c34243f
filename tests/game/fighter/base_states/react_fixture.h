// The duel character with the records of the jumps, knock-backs, defeats,
// rides and the detonator set to the fixture's motions, its sound kinds
// logged, and hooks that enter a state directly and set the flags the
// movement step would set.
#pragma once

#include <list>
#include <vector>

#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/stage/coll_mgr.h"
#include "tests/game/fighter/base_states/duel_fixture.h"
#include "tools/formats/hit_mesh_writer.h"

namespace DuelFixture {

// Adds to DuelZp the means to drive single states: tests swap a record, enter a state by its id,
// then read back the tracks, flags and sounds. Most record getters return a fixed static record;
// those for the dive, the blow-off sets and the defeat go through the pointers at the end of the
// class.
class ReactZp : public DuelZp {
public:
    using DuelZp::DuelZp;

    // Mutable because GetSoundId is const yet appends to it.
    mutable std::vector<int32_t> sounds;  // kinds asked for, in order

    // Each kind is answered with id 0, so the log is the place to tell one request from another.
    int32_t GetSoundId(int32_t kind) const override {
        sounds.push_back(kind);
        return 0;
    }
    // Adds up the comparisons as 0 or 1: with 3, 5, 3 logged, Sounds(3) gives 2.
    int Sounds(int32_t kind) const {
        int n = 0;
        for (int32_t k : sounds) n += k == kind;
        return n;
    }

    // Requests the state alone and steps the machine into it.
    void Enter(int32_t id) {
        m_action.Request(ActionRec(id));
        m_action.Step();
    }
    void SetGroundAndWall(int32_t ground, int32_t wall) {
        m_onGround = ground;
        m_wallContact = wall;
    }
    void SetLoseFlag(int32_t on) { m_lose = on; }
    // Standing still, facing the yaw, the facing target at it.
    void FaceTarget(int32_t yaw) {
        m_mover.Stop();
        m_mover.SetAngles(0, yaw, 0, 0);
        // The turn target gets the same yaw as the angles just set, so there is no difference left
        // to turn through.
        m_mover.TurnTo(yaw);
        m_mover.Update();
    }
    int32_t GetTargetYaw() const { return m_mover.GetTargetYaw(); }
    // Steps the machine outside Main, where states is appended, so a state passed through here
    // alone is missing from that log.
    void StepMachine() { m_action.Step(); }
    float TrackFrame() const { return m_player.GetTrackFrame(0); }
    float TrackSpeed() const { return m_player.GetTrackPlaySpeed(0); }
    float TrackWeight(int32_t track) const { return m_player.GetTrack(track)->blendWeight; }
    const MotionPlayParam* TrackParam(int32_t track) const { return m_player.GetTrackParam(track); }
    int32_t GetWallCollisionFlag() const { return m_wallCollision; }
    int32_t GetFloorCollisionFlag() const { return m_floorCollision; }
    int32_t GetRouteFlag() const { return m_routeFlag; }
    float GetStateTimer() const { return m_startTimer; }
    void SetLookHideType(int32_t type) { m_look.hideType = type; }

    const ZpPhaseRecord* GetAttackJumpRecord(int32_t) const override { return &kLeap; }
    const ZpPhaseRecord* GetDefenseJumpRecord() const override { return dive; }
    const ZpPhaseRecord* GetJumpSwitchMotion() const override { return &kSwitch; }
    // Front and back share one pointer: replacing blowOff changes both.
    const ZpBlowOffSet* GetBlowOffSet() const override { return blowOff; }
    const ZpBlowOffSet* GetBlowOffSetBack() const override { return blowOff; }
    const MotionRequest* GetGuardRecord() const override { return &kOnce; }
    const MotionRequest* GetDownMotion() const override { return &kWaitLoop; }
    const ZpHeadShotRecord* GetHeadShotRecord() const override { return &kHeadShot; }
    const ZpPhaseRecord* GetSmallBlowRecord() const override { return &kPhase; }
    const ZpPhaseRecord* GetSpinRecord() const override { return &kPhase; }
    const ZpMotionPair* GetLoseRecord() const override { return lose; }
    const ZpMotionPair* GetFaceUpLoseRecord() const override { return &kLose; }
    const ZpMotionPair* GetTimeOutLoseRecord() const override { return &kLose; }
    const MotionRequest* GetVanishMotion() const override { return &kWaitLoop; }
    const ZpCraneRecord* GetCraneRecord() const override { return &kCrane; }
    const ZpMotionTriple* GetKibakuRecord() const override { return &kKibaku; }
    const MotionRequest* GetCarWaitMotion() const override { return &kWaitLoop; }
    const MotionRequest* GetCarDamageMotion() const override { return &kOnce; }

    // 60 frames of root travel: the leap, and a dive that loops.
    static constexpr MotionRequest kLong{1, MotionFixture::kCommonBank, MotionFixture::kLong60};
    static constexpr MotionRequest kLongLoop{0, MotionFixture::kCommonBank, MotionFixture::kLong60};
    static constexpr MotionRequest kVeryLong{1, MotionFixture::kCommonBank, MotionFixture::kLong600};
    // The three values rise and stay below the motion's 60 frames, as those of kSwitch stay below
    // the 10 of kOnce.
    static constexpr ZpPhaseRecord kLeap{&kLong, {0, 0}, {8.0f, 30.0f, 40.0f}};
    static constexpr ZpPhaseRecord kDive{&kLong, {0, 0}, {8.0f, 30.0f, 40.0f}};
    // Same values as kDive, but on a looping motion, which does not run out by itself.
    static constexpr ZpPhaseRecord kLoopDive{&kLongLoop, {0, 0}, {8.0f, 30.0f, 40.0f}};
    static constexpr ZpPhaseRecord kSwitch{&kOnce, {0, 0}, {2.0f, 4.0f, 6.0f}};
    static constexpr ZpBlowOffSet kBlowOff{kPhase, kPhase, kPhase, kPhase};
    // Differs from kBlowOff in the second record alone, which plays 60 frames instead of 10.
    static constexpr ZpBlowOffSet kLongLanding{kPhase, kLeap, kPhase, kPhase};
    static constexpr ZpHeadShotRecord kHeadShot{1, kOnce, 5.0f};
    static constexpr ZpMotionPair kLose{{kOnce, kWaitLoop}};
    static constexpr ZpMotionPair kLongLose{{kVeryLong, kWaitLoop}};
    // Defence and attack motions endless, damage motions once.
    static inline const ZpCraneRecord kCrane = [] {
        ZpCraneRecord r{};
        // Indices 0 to 5 loop and 6 to 11 play once.
        for (int32_t i = 0; i < 12; ++i) r.motions[i] = i < 6 ? kWaitLoop : kOnce;
        return r;
    }();
    static constexpr ZpMotionTriple kKibaku{{kOnce, kWaitLoop, kOnce}};

    // Set these before the state that reads them is entered. They are not owned, so a replacement
    // must outlive the character.
    const ZpPhaseRecord* dive = &kDive;
    const ZpBlowOffSet* blowOff = &kBlowOff;
    const ZpMotionPair* lose = &kLose;
};

class React : public Duel {
protected:
    void TearDown() override {
        // The colliders go first, while m_meshes still holds the blocks their meshes were prepared
        // from.
        CCollMgr::RemoveAll(31);
        Duel::TearDown();
    }
    // A floor of half-size 200 at height 0 around the chain's middle, in the
    // ground probe's list.
    void AddFloor() {
        // With kChainZ at -200 the floor runs from z = 0 to z = -400, and its x range of -200 to
        // 200 takes in all three hiding places.
        const float n = kChainZ + 200.0f, s = kChainZ - 200.0f;
        // In this corner order the right-hand normal points up, to +y; reversing the order would
        // turn it down.
        m_meshes.push_back(
            WriteHitMesh({HitMeshQuad({-200, 0, n, 1}, {200, 0, n, 1}, {200, 0, s, 1}, {-200, 0, s, 1}, 1)}));
        std::vector<uint8_t>& block = m_meshes.back();
        SHitMesh* mesh = HitMesh::Prepare(block.data(), uint32_t(block.size()));
        // A failure here returns from AddFloor alone; the calling test carries on without the
        // floor.
        ASSERT_NE(mesh, nullptr);
        CCollMgr::Add(1, new CCollMgr::NearestCollider(mesh));
    }
    // A character waiting at hiding place 1 on cover side 0, bullets full.
    ReactZp* MakeReact(int32_t base = 1, int32_t coverSide = 0, int32_t side = 0) {
        auto* zp = new ReactZp(m_root, {0, 0, 0, side, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset({7, base, coverSide, 0, 0});
        zp->SetActive(1);
        LifeBullet::Reload(0);
        Frames(2);
        // Drops the sounds asked for during set-up and the first two frames, so counts start at
        // the test's own actions. The states log is not cleared.
        zp->sounds.clear();
        return zp;
    }

    // A list does not move its elements as it grows, so a second AddFloor leaves the first block
    // in place.
    std::list<std::vector<uint8_t>> m_meshes;
};

}  // namespace DuelFixture
