// Every body motion of the sample data set that a fighter, a crowd member or
// a boss plays keys both shoulders and holds neither arm out level to the
// side at any frame: the body's rest pose holds the arms out level, and an
// unkeyed shoulder (the jumps' left one), or one keyed out to the side (the
// falls' arms spread on the floor, the hits' arms flung up through level),
// showed a fighter standing, jumping or lying with his arms out sideways.
// The banks are those the game plays on a body: each fighter type's motion
// bank (the crowd's soldiers play type 9's, bank 143) and the shared bank
// 160, the bosses' banks and the gun tutorial's stand (bank 193, item 5).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_archive.h"
#include "game/bosses/boss/boss_tables.h"
#include "game/chara/motion/motion_types.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/types/zp_types.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/collision/angle/game_angle.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "tests/support/arm_pose.h"
#include "tests/support/bank_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_boss.h"
#include "tools/formats/sample_character.h"

namespace {

constexpr int32_t kFighterTypes = 10;
constexpr int32_t kTutorialBank = 193;  // "gametutorial1": the fighters' stand in the gun tutorial

std::vector<int32_t> BodyMotionBanks() {
    std::vector<int32_t> banks;
    for (int32_t type = 0; type < kFighterTypes; ++type) banks.push_back(ZpTypeGetInfo(type)->motionBank);
    banks.push_back(MotionBank::kCommon);
    for (const int32_t bank : BossData::kModelBanks) banks.push_back(bank);
    banks.push_back(BossData::kCommonBank);
    banks.push_back(kTutorialBank);
    return banks;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The node motion of a motion item's chunk file (fixed up in place), or null.
const QvMotion* MotionOfItem(void* file, size_t size) {
    if (qvChunkFileFixUp(file, size, "test") == 0) return nullptr;
    const QvMotion* found = nullptr;
    qvChunkFileWalk(
        file, size, "test",
        [](const QvChunk* c, void* context) {
            if (std::memcmp(&c->tag, "QKMO", 4) != 0) return 1;
            *static_cast<const QvMotion**>(context) = reinterpret_cast<const QvMotion*>(c->data);
            return 0;
        },
        &found);
    return found != nullptr && (found->flags & QV_MOTION_NODE) != 0 ? found : nullptr;
}

bool Keys(const QvMotion* m, int32_t node) {
    const QvMotionChannel* c = qvMotionChannels(m);
    for (int32_t i = 0; i < m->channelCount; ++i)
        if (c[i].kind != 0 && c[i].node == node) return true;
    return false;
}

// A motion that poses a body keys some node past the base; one keying only
// node 0 moves a prop (the bosses' weapon unit, the tutorial's crate figure).
bool PosesABody(const QvMotion* m) {
    const QvMotionChannel* c = qvMotionChannels(m);
    for (int32_t i = 0; i < m->channelCount; ++i)
        if (c[i].kind != 0 && c[i].node > 0) return true;
    return false;
}

// The sample set's banks written once, the body to pose the motions on, and
// a walk over every body motion of the banks a body plays.
class SampleBodyMotions {
public:
    SampleBodyMotions() {
        m_written = SampleCharaBanksWrite(m_dir.Path()) && SampleBossBanksWrite(m_dir.Path()) &&
                    SampleBanksWrite(m_dir.Path());
        m_body = qvModelFileLoad(m_bodyFile.Data(), m_bodyFile.Size());
    }
    bool Ready() const { return m_written && m_body != nullptr && m_body->nodeCount == ZpSkeleton::kNodeCount; }
    // Calls visit(bank, item, motion) for every motion of the banks that
    // poses a body.
    template <typename Visit>
    void ForEachMotion(const std::vector<int32_t>& banks, Visit visit) const {
        for (const int32_t bank : banks) {
            BankBytes image(ReadFile(m_dir.File(std::string(DataBankStem(bank)) + ".bnk")));
            ASSERT_EQ(PlChunkArchive::Check(image.Data(), image.Size()), 1) << "bank " << bank;
            ASSERT_EQ(PlChunkArchive::Relocate(image.Data(), nullptr, image.Size()), 1) << "bank " << bank;
            int32_t item = 0;
            for (uint32_t list = 0; list < PlChunkArchive::GetListCount(image.Data()); ++list) {
                for (uint32_t i = 0; i < PlChunkArchive::GetListLength(image.Data(), list); ++i, ++item) {
                    const void* entry = PlChunkArchive::GetEntry(image.Data(), list, i);
                    if (entry == nullptr || PlChunkGetTag(entry) != PlChunkTag("HMOT")) continue;
                    const PlChunkHeader h = PlChunkReadHeader(entry);
                    const auto* payload = static_cast<const uint8_t*>(entry) + h.headerSize;
                    BankBytes file(std::vector<uint8_t>(payload, payload + h.dataSize));
                    const QvMotion* m = MotionOfItem(file.Data(), file.Size());
                    if (m == nullptr || !PosesABody(m)) continue;
                    SCOPED_TRACE(testing::Message() << "bank " << bank << " item " << item);
                    visit(bank, item, m);
                }
            }
        }
    }
    // The body's node matrices (model space) at a frame of the motion.
    std::vector<QvMatrix> Pose(const QvMotion* m, float frame) const {
        std::vector<QvPose> poses(size_t(m_body->nodeCount));
        std::vector<QvMatrix> at(size_t(m_body->nodeCount));
        qvMotionApply(poses.data(), m_body, m, frame);
        qvNodeCalcMatrices(at.data(), m_body, poses.data(), &kQvMtxIdentity);
        return at;
    }
    std::vector<QvPose> NodePoses(const QvMotion* m, float frame) const {
        std::vector<QvPose> poses(size_t(m_body->nodeCount));
        qvMotionApply(poses.data(), m_body, m, frame);
        return poses;
    }

private:
    TempDir m_dir;
    bool m_written = false;
    BankBytes m_bodyFile{ModelWriteFile(SampleCharaBody(0, 0))};
    const QvObject* m_body = nullptr;
};

// Written once for the tests below (seconds of work).
const SampleBodyMotions& TheSampleSet() {
    static const SampleBodyMotions set;
    return set;
}

// An arm out to the side, more than 30 degrees off the body's front-to-back
// plane (hanging arms stand 17 degrees out).
bool ArmOutToTheSide(const QvMatrix& chest, const QvMatrix& shoulder, const QvMatrix& hand) {
    const float d[3] = {hand.m[12] - shoulder.m[12], hand.m[13] - shoulder.m[13], hand.m[14] - shoulder.m[14]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float axis = std::sqrt(chest.m[0] * chest.m[0] + chest.m[1] * chest.m[1] + chest.m[2] * chest.m[2]);
    if (!(length > 0.0f) || !(axis > 0.0f)) return false;
    return std::fabs(d[0] * chest.m[0] + d[1] * chest.m[1] + d[2] * chest.m[2]) / (length * axis) > 0.5f;
}

// The first frame at which the motion holds either arm as the test says, or -1.
float FirstFrameOfArm(const SampleBodyMotions& set, const QvMotion* m,
                      bool (*test)(const QvMatrix&, const QvMatrix&, const QvMatrix&)) {
    for (float f = m->start; f <= m->end; f += 1.0f) {
        const std::vector<QvMatrix> at = set.Pose(m, f);
        const QvMatrix& chest = at[ZpSkeleton::kChest];
        if (test(chest, at[ZpSkeleton::kLeftShoulder], at[ZpSkeleton::kLeftHand]) ||
            test(chest, at[ZpSkeleton::kRightShoulder], at[ZpSkeleton::kRightHand]))
            return f;
    }
    return -1.0f;
}

TEST(OverTheShoulder, EveryBodyMotionOfTheSampleSetKeysBothArmsAndNeverHoldsOneOutLevel) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    int checked = 0;
    set.ForEachMotion(BodyMotionBanks(), [&](int32_t, int32_t, const QvMotion* m) {
        ++checked;
        EXPECT_TRUE(Keys(m, ZpSkeleton::kLeftShoulder)) << "the left shoulder unkeyed";
        EXPECT_TRUE(Keys(m, ZpSkeleton::kRightShoulder)) << "the right shoulder unkeyed";
        EXPECT_LT(FirstFrameOfArm(set, m, ArmHeldOutLevel), 0.0f) << "an arm out level at that frame";
        // The arms rise and fall in front: stepping out of cover, the arms
        // turned ahead and up at once and stood out and down to the side.
        EXPECT_LT(FirstFrameOfArm(set, m, ArmOutToTheSide), 0.0f) << "an arm out to the side at that frame";
    });
    // The types' and the shared bank's motions, the bosses', the tutorial stand.
    EXPECT_GT(checked, 11 * (ZpCommonMotion::kCount - SAMPLE_CHARA_MOTION_FIRST));
}

// A defeated fighter falls where he stood: the lose records' motions
// (time-out, face-up, lethal; a fall and its loop) of every fighter type's
// bank and the shared one keep the root and the heading where they start.
// The lethal fall walked the fighter 10 forward, into the cover he hid at
// (the desert's pump, the factory's block), the time-out fall and the lethal
// loop turned him a quarter.
TEST(OverTheShoulder, TheSampleLoseMotionsFallInPlace) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    std::vector<int32_t> banks;
    for (int32_t type = 0; type < kFighterTypes; ++type) banks.push_back(ZpTypeGetInfo(type)->motionBank);
    banks.push_back(MotionBank::kCommon);
    int checked = 0;
    set.ForEachMotion(banks, [&](int32_t, int32_t item, const QvMotion* m) {
        if (item < ZpCommonMotion::kLoseTimeOut || item >= ZpCommonMotion::kVanish) return;
        ++checked;
        QvMatrix first{};
        for (float f = m->start; f <= m->end; f += 1.0f) {
            const QvMatrix heading = set.Pose(m, f)[ZpSkeleton::kHeading];
            if (f == m->start) first = heading;
            for (int k = 0; k < 16; ++k) {
                if (k == 13) continue;  // the height: a fall goes down
                ASSERT_NEAR(heading.m[k], first.m[k], 0.01f) << "the root or heading moves at frame " << f;
            }
        }
    });
    EXPECT_EQ(checked, 6 * (kFighterTypes + 1));
}

// No body motion turns the heading node: the motion player turns the
// heading-counter node (the waist) against a motion's heading about the
// waist's own x axis, which tips the sample body's upper body over, and the
// crowd turns a soldier by each cycle's heading. The aim motions turned a
// quarter on every fifth item (a fighter aiming swung his chest through a
// quarter turn, showing the player his side with the arms out), as did the
// lost fight's lying loop and the crowd's crouched aim.
TEST(OverTheShoulder, NoSampleBodyMotionTurnsTheHeading) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    set.ForEachMotion(BodyMotionBanks(), [&](int32_t, int32_t, const QvMotion* m) {
        for (float f = m->start; f <= m->end; f += 1.0f) {
            const std::vector<QvPose> poses = set.NodePoses(m, f);
            const int32_t yaw = Math::QuatYaw(&poses[ZpSkeleton::kHeading].rotation);
            if (yaw != 0) {
                ADD_FAILURE() << "the heading turned " << yaw << " at frame " << f;
                return;
            }
        }
    });
}

// The aim records' motions point the upper body where the aim step weighs
// them (track 1 the gun raised, 2 the yaw by its sign, 3 the pitch by its
// sign, 4 both; a quarter turn full weight): the chest turned a quarter
// about y for the yaw rows; for the pitch rows (down positive) the chest
// bent only a sixteenth of a turn and the arms, with the gun's barrel in
// the right hand, the rest of the quarter; both for the four of both signs.
// All the aim motions held the chest ahead, so a fighter aiming at a player
// beside him aimed past him; then the chest bent the whole pitch, and a
// fighter aiming steeply down stood tipped over; then the arms were turned
// about their own length and pitched only with the chest.
TEST(OverTheShoulder, SampleAimMotionsTurnTheChestWhereTheyAim) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    struct Row {
        const char* what;
        int32_t yaw, pitch;  // quarter turns
    };
    static const Row kRows[9] = {
        {"the gun raised", 0, 0},         {"yaw negative", -1, 0},          {"yaw positive", 1, 0},
        {"pitch negative (up)", 0, -1},   {"pitch positive (down)", 0, 1},  {"both, pitch up, yaw negative", -1, -1},
        {"both, pitch up, yaw positive", 1, -1}, {"both, pitch down, yaw negative", -1, 1},
        {"both, pitch down, yaw positive", 1, 1},
    };
    std::vector<int32_t> banks;
    for (int32_t type = 0; type < kFighterTypes; ++type) banks.push_back(ZpTypeGetInfo(type)->motionBank);
    banks.push_back(MotionBank::kCommon);
    int checked = 0;
    set.ForEachMotion(banks, [&](int32_t, int32_t item, const QvMotion* m) {
        if (item < ZpCommonMotion::kAim || item >= ZpCommonMotion::kHeadShot) return;
        const Row& row = kRows[(item - ZpCommonMotion::kAim) % 9];
        SCOPED_TRACE(row.what);
        // The chest's axes as the turn (yaw about y, then pitch about the
        // turned x) puts them.
        const float sy = float(row.yaw), cy = row.yaw == 0 ? 1.0f : 0.0f;
        const float sp = float(row.pitch), cp = row.pitch == 0 ? 1.0f : 0.0f;
        const float side[3] = {cy, 0.0f, -sy};
        const float ahead[3] = {sy * cp, -sp, cy * cp};
        // The chest bends only on the pitch rows.
        const float bend = float(kSampleCharaAimChestPitch) / 65536.0f * 2.0f * float(M_PI);
        const float cb = row.pitch == 0 ? 1.0f : std::cos(bend), sb = std::sin(bend);
        const float chestAhead[3] = {sy * cb, -sp * sb, cy * cb};
        ++checked;
        for (const float f : {m->start, (m->start + m->end) / 2, m->end}) {
            const std::vector<QvMatrix> at = set.Pose(m, f);
            const QvMatrix& chest = at[ZpSkeleton::kChest];
            const auto dot = [](const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
            EXPECT_GT(dot(&chest.m[0], side), 0.95f) << "the chest's side axis at frame " << f;
            EXPECT_GT(dot(&chest.m[8], chestAhead), 0.95f) << "the chest's facing at frame " << f;
            for (const auto& [shoulder, hand] : {std::pair{ZpSkeleton::kLeftShoulder, ZpSkeleton::kLeftHand},
                                                 std::pair{ZpSkeleton::kRightShoulder, ZpSkeleton::kRightHand}}) {
                float arm[3] = {at[hand].m[12] - at[shoulder].m[12], at[hand].m[13] - at[shoulder].m[13],
                                at[hand].m[14] - at[shoulder].m[14]};
                const float length = std::sqrt(dot(arm, arm));
                for (float& a : arm) a /= length;
                EXPECT_GT(dot(arm, ahead), 0.9f) << "arm " << shoulder << " along the aim at frame " << f;
            }
            // The gun's barrel (the right hand's z axis) along the aim too:
            // the arm pitched as a whole, not rolled about its length.
            EXPECT_GT(dot(&at[ZpSkeleton::kRightHand].m[8], ahead), 0.9f) << "the gun's barrel at frame " << f;
        }
    });
    EXPECT_EQ(checked, 63 * int(banks.size())) << "the seven aim records of each type's bank and bank 160";
}

// The motions a fighter stands still in keep his arms hanging at every
// frame, the hands well below the shoulders: the waits and the gun
// tutorial's stand, in which the tutorial holds its fighters (the stand was
// a step out of cover, the arms rising to aim: the demonstrator stood with
// them held stiffly out and down).
TEST(OverTheShoulder, SampleStandsKeepTheArmsHanging) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    struct Stand {
        int32_t bank, item;
    };
    static const Stand kStands[] = {
        {MotionBank::kCommon, ZpCommonMotion::kWait},
        {MotionBank::kCommon, ZpCommonMotion::kWaitAlt},
        {kTutorialBank, SAMPLE_TUTORIAL_STAND_MOTION},
    };
    int checked = 0;
    for (const Stand& stand : kStands) {
        set.ForEachMotion({stand.bank}, [&](int32_t, int32_t item, const QvMotion* m) {
            if (item != stand.item) return;
            ++checked;
            for (float f = m->start; f <= m->end; f += 1.0f) {
                const std::vector<QvMatrix> at = set.Pose(m, f);
                for (const auto& [shoulder, hand] : {std::pair{ZpSkeleton::kLeftShoulder, ZpSkeleton::kLeftHand},
                                                     std::pair{ZpSkeleton::kRightShoulder, ZpSkeleton::kRightHand}}) {
                    const float d[3] = {at[hand].m[12] - at[shoulder].m[12], at[hand].m[13] - at[shoulder].m[13],
                                        at[hand].m[14] - at[shoulder].m[14]};
                    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    ASSERT_GT(length, 0.0f);
                    // Hanging: the arm within 30 degrees of straight down.
                    EXPECT_LT(d[1] / length, -0.85f) << "arm " << shoulder << " raised at frame " << f;
                }
            }
        });
    }
    EXPECT_EQ(checked, 3);
}

// The crowd's soldiers walk only where they walk in to their posts: the
// walk in (26, from an approach point or from far off) and the walk of
// state 6 (33) travel ahead; the others keep the root still, as the crowd
// moves a soldier by each cycle's root travel. Among them every motion of a
// state that turns the soldier towards the player: looped, the advance (31)
// and the walk between shots (30) brought him up to the player, standing
// in his fighter or at the camera's eye. So the walk in carries a soldier
// to within the walk's reach (20) of the farthest post from where he
// starts (far off at (-300, -300) for kind 0, else the post's approach
// point): the walk that ends there (state 7, item 30) stands. The walks of
// states 6 and 7 stood still once (a soldier coming in never reached his
// post).
TEST(OverTheShoulder, TheCrowdsMotionsTravelOnlyWhereTheyWalkInToTheirPosts) {
    const SampleBodyMotions& set = TheSampleSet();
    ASSERT_TRUE(set.Ready());
    const std::set<int32_t> walks{kSampleCrowdWalkIn, 33};
    std::set<int32_t> played, turnedToPlayer;
    for (const SCrowdState& state : kCrowdStates) {
        for (const SCrowdEntry& e : state.entries) {
            if (e.present != 0) continue;
            played.insert(e.motion);
            if ((state.flags & CROWD_TURN_TO_PLAYER) != 0) turnedToPlayer.insert(e.motion);
        }
    }
    float farthest = 0.0f;
    for (const SCrowdSpawnPoint& p : kCrowdSpawnPoints) {
        const QvVector4 from = p.kind == 0 ? QvVector4{-300.0f, 0.0f, -300.0f, 1.0f} : kCrowdApproachPoints[p.approach];
        if (p.kind != 1) farthest = std::max(farthest, std::hypot(p.x - from.x, p.z - from.z));
    }
    constexpr float kWalkReach = 20.0f;
    int checked = 0;
    set.ForEachMotion({SAMPLE_CROWD_MOTION_BANK}, [&](int32_t, int32_t item, const QvMotion* m) {
        if (played.count(item) == 0) return;
        ++checked;
        const QvVector start = set.NodePoses(m, m->start)[ZpSkeleton::kRoot].translation;
        const QvVector end = set.NodePoses(m, m->end)[ZpSkeleton::kRoot].translation;
        const float travel = std::hypot(end.x - start.x, end.z - start.z);
        if (walks.count(item) != 0) {
            EXPECT_EQ(turnedToPlayer.count(item), 0u) << item << ": a walk in turned towards the player";
            EXPECT_GT(end.z - start.z, 10.0f) << item << ": a walk travels ahead";
        } else {
            EXPECT_LT(travel, 0.01f) << item << ": the root travels";
        }
        if (item == kSampleCrowdWalkIn) {
            EXPECT_GE(end.z - start.z, farthest - kWalkReach) << "the walk in ends short of the farthest post";
        }
    });
    EXPECT_EQ(checked, int(played.size()));
}

}  // namespace
