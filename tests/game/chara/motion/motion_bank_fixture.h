// Writer-made bodies and motions in data banks for the motion player's
// tests. The body has six nodes in a chain: 0 the base, 1 the root (root
// travel), 2 the heading source, 3 the heading-counter node, 4 a node the
// blending tests read, 5 a node without a counterpart on the shared
// skeleton. The shared skeleton has five nodes (0 to 4) with other rest
// translations. Bank 161 holds the body (object 0), the shared skeleton
// (object 1) and the motions from item 2 on; bank 160, the common motion
// bank, holds the same motions.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "game/chara/motion/motion_player.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"

namespace MotionFixture {

constexpr int32_t kBodyBank = 161;
constexpr int32_t kCommonBank = 160;
constexpr int32_t kNodes = 6;
constexpr int32_t kSharedNodes = 5;

// Motion items (numbers in both banks).
enum : int32_t {
    kWalk = 2,       // root 0 -> (0, 0, 10) over frames 0 to 10
    kStand = 3,      // 0 to 10, nothing travels
    kTurnSeam = 4,   // heading 0x7000 -> 0x9000 over 0 to 10
    kBlendA = 5,     // node 4: (1, 0, 0) -> (3, 0, 0), yaw 0x1000 -> 0x3000 over 0 to 10
    kBlendB = 6,     // node 4: (0, 0, 0), no turn; node 5 moved to (0, 7, 0)
    kTurnLeft = 7,   // heading 0 -> 0x2000 over 0 to 10
    kLong60 = 8,     // 60 frames of root travel and turning
    kLong600 = 9,    // 600 frames
    kNoEnd = 10,     // an end frame that is not finite
    kMaterial = 11,  // a material motion of 10 frames (body bank only)
};

inline int32_t NodeMap[kNodes] = {0, 1, 2, 3, 4, 46};

// A chain of n nodes, each one unit above its parent (the shared skeleton:
// two units), node 0 with a small quad on palette slot 0.
inline ModelDesc Chain(int32_t n, float spacing) {
    ModelDesc d = QuadModel(0.5f);
    d.nodes.resize(size_t(n));
    for (int32_t i = 1; i < n; ++i) {
        d.nodes[size_t(i)].parent = int16_t(i - 1);
        d.nodes[size_t(i)].translation[1] = spacing;
    }
    return d;
}

inline std::vector<uint8_t> MotionItem(MotionBuilder& b) {
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}
inline std::vector<uint8_t> MotionItemOf(const MotionBuilder& b) {
    return ChunkFileWrite({MotionWriteChunk("QKMA", b)});
}

using Key3 = QvMotionKeyTriple;
using Key1 = QvMotionKeyWord;

inline MotionBuilder Motion(float end) { return MotionBuilder(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, end); }

// Travel and turning over `frames` frames (the benchmark's long motions).
inline MotionBuilder LongMotion(float frames) {
    MotionBuilder b = Motion(frames);
    std::vector<Key3> travel;
    std::vector<Key1> turn;
    for (int32_t k = 0; k <= int32_t(frames); k += 10) {
        travel.push_back({float(k), {.f = {float(k % 20), 1.0f, float(k) * 0.1f}}});
        turn.push_back({float(k), {.i = (k * 37) % 0x4000}});
    }
    b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, travel);
    b.Add<Key1>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, 2}, turn);
    for (int32_t node = 3; node < kSharedNodes; ++node)
        b.Add<Key1>({QV_CHANNEL_ROTATE_X, QV_KEY_LINEAR, node}, turn);
    return b;
}

inline std::vector<std::vector<uint8_t>> Motions() {
    std::vector<std::vector<uint8_t>> items;
    {
        MotionBuilder b = Motion(10);
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, {{0, {.f = {0, 0, 0}}}, {10, {.f = {0, 0, 10}}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = Motion(10);
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, {{0, {.f = {0, 2, 0}}}, {10, {.f = {0, 2, 0}}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = Motion(10);
        b.Add<Key1>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, 2}, {{0, {.i = 0x7000}}, {10, {.i = 0x9000}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = Motion(10);
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 4}, {{0, {.f = {1, 0, 0}}}, {10, {.f = {3, 0, 0}}}});
        b.Add<Key1>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, 4}, {{0, {.i = 0x1000}}, {10, {.i = 0x3000}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = Motion(10);
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 4}, {{0, {.f = {0, 0, 0}}}});
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 5}, {{0, {.f = {0, 7, 0}}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = Motion(10);
        b.Add<Key1>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, 2}, {{0, {.i = 0}}, {10, {.i = 0x2000}}});
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = LongMotion(60);
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b = LongMotion(600);
        items.push_back(MotionItem(b));
    }
    {
        MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, std::numeric_limits<float>::infinity());
        b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, {{0, {.f = {0, 0, 0}}}, {10, {.f = {0, 0, 10}}}});
        items.push_back(MotionItem(b));
    }
    return items;
}

// The row of a body without faces or material motions.
inline MotionSetupRecord BodySetup() {
    MotionSetupRecord s = {};
    for (MotionItemRef& part : s.parts) part = {kBodyBank, 0};
    s.rootNode = 1;
    s.headingNode = 2;
    s.headingCounterNode = 3;
    s.variantFirst = 5;
    s.variantEnd = 6;
    s.shadowCaster = {kBodyBank, 0};
    s.secondExtra = {kBodyBank, 0};
    s.sharedSkeleton = {kBodyBank, 1};
    s.nodeMap = NodeMap;
    s.nodeMapCount = kNodes;
    s.faceNode = -1;
    return s;
}

// The two banks loaded.
class Banks : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BankWriter body, common;
        ASSERT_EQ(body.AddModel(0, Chain(kNodes, 1.0f)), 1);
        ASSERT_EQ(body.AddModel(0, Chain(kSharedNodes, 2.0f)), 1);
        for (const std::vector<uint8_t>& item : Motions()) {
            ASSERT_EQ(body.AddRaw(0, "HMOT", item), 1);
        }
        ASSERT_EQ(body.AddRaw(0, "HMAT", MotionItemOf(MotionBuilder(0x10, 0, 10))), 1);
        common.AddEmpty(0);
        common.AddEmpty(0);
        for (const std::vector<uint8_t>& item : Motions()) ASSERT_EQ(common.AddRaw(0, "HMOT", item), 1);
        Put(kBodyBank, body);
        Put(kCommonBank, common);
        for (int32_t bank : {kBodyBank, kCommonBank}) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank), 0);
            ASSERT_TRUE(DataBank_IsReady(bank));
        }
    }
    std::unique_ptr<CMotionPlayer> MakePlayer(const MotionSetupRecord& setup = BodySetup()) {
        return std::make_unique<CMotionPlayer>(setup);
    }
};

// A request of a motion item of the body bank.
inline MotionRequest Request(int32_t motion, int32_t loops = 1, int32_t bank = kBodyBank) {
    return {loops, bank, motion};
}

// n frames of the player at the current frame step.
inline void Frames(CMotionPlayer& player, int n) {
    for (int i = 0; i < n; ++i) player.Update();
}

}  // namespace MotionFixture
