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

#include <cstring>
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

// The first frame at which the motion holds an arm out level, or -1.
float FirstFrameArmOutLevel(const QvObject* body, const QvMotion* m) {
    std::vector<QvPose> poses(size_t(body->nodeCount));
    std::vector<QvMatrix> at(size_t(body->nodeCount));
    for (float f = m->start; f <= m->end; f += 1.0f) {
        qvMotionApply(poses.data(), body, m, f);
        qvNodeCalcMatrices(at.data(), body, poses.data(), &kQvMtxIdentity);
        const QvMatrix& chest = at[ZpSkeleton::kChest];
        if (ArmHeldOutLevel(chest, at[ZpSkeleton::kLeftShoulder], at[ZpSkeleton::kLeftHand]) ||
            ArmHeldOutLevel(chest, at[ZpSkeleton::kRightShoulder], at[ZpSkeleton::kRightHand]))
            return f;
    }
    return -1.0f;
}

// The sample body motions as the game reads them, with their bank and item.
class SampleBodyMotions {
public:
    SampleBodyMotions() {
        EXPECT_TRUE(SampleCharaBanksWrite(m_dir.Path()));
        EXPECT_TRUE(SampleBossBanksWrite(m_dir.Path()));
        EXPECT_TRUE(SampleBanksWrite(m_dir.Path()));
        m_body = qvModelFileLoad(m_bodyFile.Data(), m_bodyFile.Size());
    }
    const QvObject* Body() const { return m_body; }
    // Calls visit(bank, item, motion) for each node motion of the banks that
    // poses a body.
    template <typename Visit>
    void ForEach(const std::vector<int32_t>& banks, Visit visit) const {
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

private:
    TempDir m_dir;
    BankBytes m_bodyFile{ModelWriteFile(SampleCharaBody(0, 0))};
    const QvObject* m_body = nullptr;
};

TEST(OverTheShoulder, EveryBodyMotionOfTheSampleSetKeysBothArmsAndNeverHoldsOneOutLevel) {
    const SampleBodyMotions motions;
    const QvObject* body = motions.Body();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->nodeCount, ZpSkeleton::kNodeCount);
    int checked = 0;
    motions.ForEach(BodyMotionBanks(), [&](int32_t, int32_t, const QvMotion* m) {
        ++checked;
        EXPECT_TRUE(Keys(m, ZpSkeleton::kLeftShoulder)) << "the left shoulder unkeyed";
        EXPECT_TRUE(Keys(m, ZpSkeleton::kRightShoulder)) << "the right shoulder unkeyed";
        EXPECT_LT(FirstFrameArmOutLevel(body, m), 0.0f) << "an arm out level at that frame";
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
    const SampleBodyMotions motions;
    const QvObject* body = motions.Body();
    ASSERT_NE(body, nullptr);
    std::vector<int32_t> banks;
    for (int32_t type = 0; type < kFighterTypes; ++type) banks.push_back(ZpTypeGetInfo(type)->motionBank);
    banks.push_back(MotionBank::kCommon);
    int checked = 0;
    motions.ForEach(banks, [&](int32_t, int32_t item, const QvMotion* m) {
        if (item < ZpCommonMotion::kLoseTimeOut || item >= ZpCommonMotion::kVanish) return;
        ++checked;
        std::vector<QvPose> poses(size_t(body->nodeCount));
        std::vector<QvMatrix> at(size_t(body->nodeCount));
        QvMatrix first{};
        for (float f = m->start; f <= m->end; f += 1.0f) {
            qvMotionApply(poses.data(), body, m, f);
            qvNodeCalcMatrices(at.data(), body, poses.data(), &kQvMtxIdentity);
            const QvMatrix& heading = at[ZpSkeleton::kHeading];
            if (f == m->start) first = heading;
            for (int k = 0; k < 16; ++k) {
                if (k == 13) continue;  // the height: a fall goes down
                ASSERT_NEAR(heading.m[k], first.m[k], 0.01f) << "the root or heading moves at frame " << f;
            }
        }
    });
    EXPECT_EQ(checked, 6 * (kFighterTypes + 1));
}

}  // namespace
