// The node-matrix pass of a duel: three characters, each a 52-node rig with
// two-bone leg chains, posed every frame from eight motion tracks (each
// track sampled into a pose, the tracks blended, node matrices with the leg
// chains solved, then the skinning palette). The figure of interest is the
// time per frame as a share of the 16.683 ms frame ("frame_share", a plain
// fraction that the library prints with its time-unit suffix).
//
// The pose-to-matrix step alone is also compared with glm written as a direct
// user would (the local matrix from the rotation with scaled columns and the
// translation set, under the parent, then the inverse bind matrix) on the
// same rig without chains.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include "framework/core/address_word.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/view/qv_view.h"

namespace {

constexpr int kNodes = 52;
constexpr int kTracks = 8;
constexpr int kCharacters = 3;
// Keys lie 3 frames apart, so 20 of them cover frames 0 to 57, which is also the length given to
// the motions.
constexpr int kKeys = 20;
constexpr float kFrameMs = 16.683f;

// The object refers to the node array beside it, so the block is built on the heap and stays at
// one address while it is used.
struct RigBlock {
    QvObject object;
    QvNodeRecord nodes[kNodes];
};

// Child and sibling links start at -1 and are filled in once all parents are known. The inverse
// bind matrix takes back the node's own rest translation only, in elements 12 to 14: an offset of
// {0, 1, 0} gives m[13] = -1.
QvNodeRecord MakeNode(int parent, QvVector t, uint32_t flags, int slot) {
    QvNodeRecord n{};
    n.flags = flags;
    n.paletteSlot = int16_t(slot);
    n.parent = int16_t(parent);
    n.firstChild = n.nextSibling = -1;
    n.restTranslation = t;
    n.restAngles = {0, 0, 0};
    n.restScale = {1, 1, 1};
    n.inverseBind = kQvMtxIdentity;
    n.inverseBind.m[12] = -t.x, n.inverseBind.m[13] = -t.y, n.inverseBind.m[14] = -t.z;
    return n;
}

// Root, hips, spine, head, two arms with five two-joint fingers each, two
// two-bone legs with toes, props. Parents precede children.
std::unique_ptr<RigBlock> MakeRig(bool chains) {
    // With chains false the flags stay 0 but the nodes and offsets are the same, so both variants
    // pose the same number of nodes.
    auto rig = std::make_unique<RigBlock>();
    std::vector<QvNodeRecord> n;
    auto add = [&](int parent, QvVector t, uint32_t flags = 0) {
        // The size is read before the node goes in, so the palette slot equals the node's index.
        // Callers keep indices, not references, as the vector may move when it grows.
        n.push_back(MakeNode(parent, t, flags, int(n.size())));
        return int(n.size()) - 1;
    };
    const int root = add(-1, {0, 0, 0});
    const int hips = add(root, {0, 1, 0});
    int spine = add(hips, {0, 0.2f, 0});
    spine = add(spine, {0, 0.2f, 0});
    spine = add(spine, {0, 0.2f, 0});
    const int neck = add(spine, {0, 0.15f, 0});
    const int head = add(neck, {0, 0.1f, 0});
    add(head, {0.03f, 0.05f, 0.08f});
    add(head, {-0.03f, 0.05f, 0.08f});
    for (float side : {1.0f, -1.0f}) {
        int arm = add(spine, {side * 0.1f, 0.1f, 0});
        arm = add(arm, {side * 0.15f, 0, 0});
        arm = add(arm, {side * 0.3f, 0, 0});
        const int hand = add(arm, {side * 0.25f, 0, 0});
        for (int f = 0; f < 5; ++f) {
            // The five fingers spread evenly across the hand: f - 2 runs from -2 to 2, giving z
            // from -0.04 to 0.04.
            const int joint = add(hand, {side * 0.08f, 0, 0.02f * (f - 2)});
            add(joint, {side * 0.03f, 0, 0});
        }
    }
    for (float side : {1.0f, -1.0f}) {
        const uint32_t root2 = chains ? uint32_t(QV_NODE_IK_TWO_ROOT) : 0u;
        const uint32_t mid = chains ? uint32_t(QV_NODE_IK_MIDDLE) : 0u;
        // Motion also looks for this flag: a foot that has it gets a translation channel. A rig
        // with chains therefore has 55 channels a motion (52 rotations, hips and two feet), one
        // without has 53.
        const uint32_t eff = chains ? uint32_t(QV_NODE_BASE_TRANSLATION) : 0u;
        const int thigh = add(hips, {side * 0.1f, 0, 0}, root2);
        n[thigh].boxHalfExtents.x = 0.45f;
        const int shin = add(thigh, {0.45f, 0, 0}, mid);
        n[shin].boxHalfExtents.x = 0.45f;
        const int foot = add(shin, {side * 0.1f, 0.1f, 0.05f}, eff);
        add(foot, {0, 0, 0.12f});
    }
    while (int(n.size()) < kNodes) add(hips, {0.05f * float(n.size() % 3), 0, -0.1f});
    // Each node is put at the front of its parent's child list. Going from the last index down
    // leaves the lists in rising order: the hips (1) end with first child 2, followed by 37, 41
    // and then the props from 45. The loop stops before the root, whose parent is -1.
    for (int i = kNodes - 1; i > 0; --i) {
        const int p = n[i].parent;
        n[i].nextSibling = n[p].firstChild;
        n[p].firstChild = int16_t(i);
    }
    // The copy takes exactly kNodes records. The body parts above make 45 and the props fill the
    // rest, so kNodes must not go below 45 or the legs would be cut off.
    std::memcpy(rig->nodes, n.data(), sizeof rig->nodes);
    rig->object.nodeCount = kNodes;
    rig->object.matrixSlotCount = kNodes;
    PlAddrWordSet(&rig->object.nodes, rig->nodes);
    return rig;
}

// A looping motion: an Euler-key rotation channel (spherical interpolation)
// on every node, a translation channel on the hips and the feet.
class Motion {
public:
    // Channels and keys are gathered in separate vectors first, since the size of the block is
    // known only when all channels are. They are then packed into one buffer: 24 bytes for the
    // motion header, the channel array, and the keys in channel order. The seed shifts the curves
    // so that tracks and characters differ.
    Motion(const RigBlock& rig, int seed) {
        std::vector<QvMotionChannel> channels;
        std::vector<std::vector<uint8_t>> keys;
        for (int i = 0; i < kNodes; ++i) {
            const uint32_t flags = rig.nodes[i].flags;
            // Node 1 is the hips, as MakeRig adds them second.
            if (i == 1 || (flags & QV_NODE_BASE_TRANSLATION)) {
                std::vector<QvMotionKeyTriple> k(kKeys);
                for (int j = 0; j < kKeys; ++j) {
                    const float f = float(j) * 3.0f;
                    const QvVector t = rig.nodes[i].restTranslation;
                    // The sway stays within 0.05 of the rest position, while z gains 0.1 a key and
                    // reaches 1.9 at the last one.
                    k[j] = {f, {.f = {t.x + 0.05f * std::sin(f + seed), t.y, t.z + 0.1f * j}}};
                }
                channels.push_back(Channel(QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, i));
                keys.push_back(Bytes(k));
            }
            std::vector<QvMotionKeyTriple> k(kKeys);
            for (int j = 0; j < kKeys; ++j) {
                // The operands are never negative, so the remainders give x in -3000 to 2999, y in
                // -2000 to 1999 and z in -1500 to 1499. With seed 0, node 1 and key 2, x is (131 +
                // 2402) % 6000 - 3000 = -467.
                k[j] = {float(j) * 3.0f,
                        {.i = {(seed * 977 + i * 131 + j * 1201) % 6000 - 3000,
                               (seed * 353 + i * 71 + j * 907) % 4000 - 2000,
                               (seed * 191 + i * 37 + j * 613) % 3000 - 1500}}};
            }
            channels.push_back(Channel(QV_CHANNEL_ROTATE, QV_KEY_ROT_SLERP, i));
            keys.push_back(Bytes(k));
        }
        size_t bytes = 24 + channels.size() * sizeof(QvMotionChannel);
        for (const auto& k : keys) bytes += k.size();
        // Words of 8 bytes keep the structures in the block aligned. The division rounds down and
        // the extra word makes up for it: 100 bytes take 13 words, or 104 bytes.
        m_storage.assign(bytes / 8 + 1, 0);
        auto* base = reinterpret_cast<uint8_t*>(m_storage.data());
        auto* motion = reinterpret_cast<QvMotion*>(base);
        *motion = {QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, float(kKeys - 1) * 3.0f,
                   int32_t(channels.size()), 0};
        auto* ch = reinterpret_cast<QvMotionChannel*>(base + 24);
        uint8_t* at = base + 24 + channels.size() * sizeof(QvMotionChannel);
        for (size_t c = 0; c < channels.size(); ++c) {
            ch[c] = channels[c];
            std::memcpy(at, keys[c].data(), keys[c].size());
            // The key address is set after the channel has been copied in, because the copy would
            // overwrite it with 0. The same order holds for the motion header and its channel
            // address below.
            PlAddrWordSet(&ch[c].keys, at);
            at += keys[c].size();
        }
        PlAddrWordSet(&motion->channels, ch);
        m_motion = motion;
    }
    const QvMotion* get() const { return m_motion; }

private:
    // The address of the keys is left at 0 for the constructor to fill in. The key count is fixed,
    // so a key vector must hold exactly kKeys entries. The channels clamp although the motion as a
    // whole loops.
    static QvMotionChannel Channel(uint32_t kind, uint32_t type, int node) {
        return {kind, type | QV_MOTION_PLAY_CLAMP, node, -1e9f, 1e9f, -1e9f, 1e9f, kKeys, 0, 0};
    }
    // Turns typed keys into plain bytes so that they can be packed one after another. T must be
    // trivially copyable.
    template <class T>
    static std::vector<uint8_t> Bytes(const std::vector<T>& v) {
        std::vector<uint8_t> b(v.size() * sizeof(T));
        std::memcpy(b.data(), v.data(), b.size());
        return b;
    }
    // m_motion points into this buffer. Moving a Motion hands the buffer over and the pointer
    // stays good, which is what happens when the vector of motions grows; a copy would still point
    // into the buffer of its source.
    std::vector<uint64_t> m_storage;
    const QvMotion* m_motion = nullptr;
};

// Data runs from the motions into one pose a track, from there into the blended pose, then into
// node matrices and finally into the palette. The buffers are part of the character, so the timed
// loops need no allocation of their own for them.
struct Character {
    std::unique_ptr<RigBlock> rig;
    std::vector<Motion> motions;
    QvPose tracks[kTracks][kNodes];
    QvPose pose[kNodes];
    QvMatrix matrices[kNodes];
    QvMatrix palette[kNodes];
    QvMatrix base;
};

std::vector<std::unique_ptr<Character>> MakeDuel(bool chains) {
    std::vector<std::unique_ptr<Character>> duel;
    for (int c = 0; c < kCharacters; ++c) {
        auto ch = std::make_unique<Character>();
        ch->rig = MakeRig(chains);
        // The seeds run from 0 to 23 without a repeat, so no two tracks in the duel share their
        // key values.
        for (int t = 0; t < kTracks; ++t) ch->motions.emplace_back(*ch->rig, c * kTracks + t);
        ch->base = kQvMtxIdentity;
        // Element 12 is the x translation: the characters stand at x = 0, 3 and 6.
        ch->base.m[12] = float(c) * 3.0f;
        duel.push_back(std::move(ch));
    }
    return duel;
}

// Time per iteration (one game frame) divided by the frame period.
void SetFrameShare(benchmark::State& state) {
    // The value is the frame time in seconds for all iterations; the library divides it by the
    // measured time and then inverts the result. For 1000 iterations in 0.5 s: 16.683 / 0.5 =
    // 33.37, inverted 0.03, the same as 0.5 ms out of 16.683 ms.
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * double(kFrameMs) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Eight tracks sampled and blended into one pose, node matrices with the
// leg chains, palette; three characters.
void BM_DuelEightTrackNodePass(benchmark::State& state) {
    auto duel = MakeDuel(true);
    float frame = 0.0f;
    for (auto _ : state) {
        for (auto& ch : duel) {
            for (int t = 0; t < kTracks; ++t) {
                // The offset of 1.7 frames a track, up to 11.9 for the last, keeps the tracks at
                // different places between their keys.
                qvMotionApply(ch->tracks[t], &ch->rig->object, ch->motions[t].get(),
                              frame + float(t) * 1.7f);
            }
            std::memcpy(ch->pose, ch->tracks[0], sizeof ch->pose);
            for (int t = 1; t < kTracks; ++t) {
                // The blend runs in place, with weights 1/2, 1/3 and so on down to 1/8. In a
                // linear blend this gives every track an equal part: the third track enters with
                // 1/3 and scales the two halves before it to 1/3 each.
                qvMotionBlend(ch->pose, ch->pose, ch->tracks[t], kNodes, 1.0f / float(t + 1));
            }
            qvNodeCalcMatrices(ch->matrices, &ch->rig->object, ch->pose, &ch->base);
            qvNodeCalcBindMatrices(ch->palette, &ch->rig->object, ch->matrices, nullptr);
            benchmark::DoNotOptimize(ch->palette[kNodes - 1].m[12]);
        }
        // The frame is never wrapped here and soon passes the motion's length of 57; the motions
        // carry the loop flag for that.
        frame += 1.0f;
    }
    SetFrameShare(state);
}
BENCHMARK(BM_DuelEightTrackNodePass);

// One motion straight into node matrices (the motion pass), palette; three
// characters.
void BM_DuelMotionPass(benchmark::State& state) {
    auto duel = MakeDuel(true);
    float frame = 0.0f;
    for (auto _ : state) {
        for (auto& ch : duel) {
            qvNodeCalcMotionMatrices(ch->matrices, &ch->rig->object, ch->motions[0].get(), frame,
                                     &ch->base);
            qvNodeCalcBindMatrices(ch->palette, &ch->rig->object, ch->matrices, nullptr);
            benchmark::DoNotOptimize(ch->palette[kNodes - 1].m[12]);
        }
        frame += 1.0f;
    }
    SetFrameShare(state);
}
BENCHMARK(BM_DuelMotionPass);

// Pose to node matrices and palette, no chains: ours against glm.
void BM_PoseToPaletteOurs(benchmark::State& state) {
    auto duel = MakeDuel(false);
    // The poses are sampled once, before the timing, so that only the matrix step is measured.
    // Frame 7.5 falls halfway between the keys at 6 and 9. The glm benchmark samples the same
    // poses.
    for (auto& ch : duel) qvMotionApply(ch->pose, &ch->rig->object, ch->motions[0].get(), 7.5f);
    for (auto _ : state) {
        for (auto& ch : duel) {
            qvNodeCalcMatrices(ch->matrices, &ch->rig->object, ch->pose, &ch->base);
            qvNodeCalcBindMatrices(ch->palette, &ch->rig->object, ch->matrices, nullptr);
            benchmark::DoNotOptimize(ch->palette[kNodes - 1].m[12]);
        }
    }
}
BENCHMARK(BM_PoseToPaletteOurs);

void BM_PoseToPaletteGlm(benchmark::State& state) {
    auto duel = MakeDuel(false);
    for (auto& ch : duel) qvMotionApply(ch->pose, &ch->rig->object, ch->motions[0].get(), 7.5f);
    glm::mat4 world[kNodes], palette[kNodes];
    for (auto _ : state) {
        for (auto& ch : duel) {
            const QvNodeRecord* nodes = ch->rig->nodes;
            // Both sides store matrices by column with the translation in elements 12 to 14, so
            // make_mat4 can take the floats as they are.
            const glm::mat4 base = glm::make_mat4(ch->base.m);
            for (int i = 0; i < kNodes; ++i) {
                const QvPose& p = ch->pose[i];
                // Rotation, columns scaled, translation set: no matrix products.
                glm::mat4 local = glm::mat4_cast(glm::normalize(
                    glm::quat(p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z)));
                // Scaling the columns of the rotation equals multiplying by a scale matrix on the
                // right, so local becomes translation times rotation times scale.
                local[0] *= p.scale.x;
                local[1] *= p.scale.y;
                local[2] *= p.scale.z;
                local[3] = glm::vec4(p.translation.x, p.translation.y, p.translation.z, 1.0f);
                // The parent's world matrix must already be there, which holds because MakeRig
                // puts parents before children. The root has parent -1 and goes under the
                // character's base instead.
                world[i] = (nodes[i].parent < 0 ? base : world[nodes[i].parent]) * local;
                palette[i] = world[i] * glm::make_mat4(nodes[i].inverseBind.m);
            }
            benchmark::DoNotOptimize(palette[kNodes - 1][3][0]);
        }
    }
}
BENCHMARK(BM_PoseToPaletteGlm);

// The per-frame walk of a crowd: 20 instances of a 100-node model, each
// posed by its own motion with the walk's palette and visibility marks
// (cull mode 0x2, spheres on every node, some instances outside the view).
constexpr int kCrowdNodes = 100;
// The instances stand in four rows of five.
constexpr int kCrowd = 20;

struct CrowdModel {
    QvObject object;
    QvNodeRecord nodes[kCrowdNodes];
};

std::unique_ptr<CrowdModel> MakeCrowdModel() {
    auto m = std::make_unique<CrowdModel>();
    for (int i = 0; i < kCrowdNodes; ++i) {
        // A spine of 10 with a branch of 9 hanging from each spine node.
        const int parent = i == 0 ? -1 : (i < 10 ? i - 1 : (i % 9 == 1 ? (i - 10) / 9 : i - 1));
        // Nodes 1 to 9 continue the spine. From 10 on, each ninth node starts a branch: 10 hangs
        // from spine node 0, 19 from 1 and 91 from 9, and the nodes between follow the one before
        // them.
        m->nodes[i] = MakeNode(parent, {0.05f, 0.1f, 0.0f}, 0, i);
        m->nodes[i].boundRadius = 0.2f;
    }
    // The same linking from the back as in MakeRig: node 0 gets first child 1, with 10 as its
    // sibling.
    for (int i = kCrowdNodes - 1; i > 0; --i) {
        const int p = m->nodes[i].parent;
        m->nodes[i].nextSibling = m->nodes[p].firstChild;
        m->nodes[p].firstChild = int16_t(i);
    }
    m->object.nodeCount = kCrowdNodes;
    m->object.matrixSlotCount = kCrowdNodes;
    PlAddrWordSet(&m->object.nodes, m->nodes);
    return m;
}

class CrowdMotion {
public:
    // Each channel has the same number of keys, so the block can be sized at once and the keys of
    // channel i start at i * kKeys, with no gathering beforehand. As in Motion, the addresses go
    // in after the records they belong to are written.
    explicit CrowdMotion(int seed) {
        const size_t channelBytes = kCrowdNodes * sizeof(QvMotionChannel);
        const size_t keyBytes = size_t(kCrowdNodes) * kKeys * sizeof(QvMotionKeyTriple);
        m_storage.assign((24 + channelBytes + keyBytes) / 8 + 1, 0);
        auto* base = reinterpret_cast<uint8_t*>(m_storage.data());
        auto* motion = reinterpret_cast<QvMotion*>(base);
        *motion = {QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, float(kKeys - 1) * 3.0f, kCrowdNodes, 0};
        auto* ch = reinterpret_cast<QvMotionChannel*>(base + 24);
        auto* keys = reinterpret_cast<QvMotionKeyTriple*>(base + 24 + channelBytes);
        for (int i = 0; i < kCrowdNodes; ++i) {
            ch[i] = {QV_CHANNEL_ROTATE, uint32_t(QV_KEY_ROT_SLERP) | QV_MOTION_PLAY_CLAMP, i, -1e9f, 1e9f,
                     -1e9f, 1e9f, kKeys, 0, 0};
            QvMotionKeyTriple* k = keys + size_t(i) * kKeys;
            for (int j = 0; j < kKeys; ++j) {
                k[j] = {float(j) * 3.0f,
                        {.i = {(seed * 977 + i * 131 + j * 1201) % 6000 - 3000,
                               (seed * 353 + i * 71 + j * 907) % 4000 - 2000, 0}}};
            }
            PlAddrWordSet(&ch[i].keys, k);
        }
        PlAddrWordSet(&motion->channels, ch);
        // Points into m_storage, so it outlives a move of the object but not a copy that loses its
        // source.
        m_motion = motion;
    }
    const QvMotion* get() const { return m_motion; }

private:
    std::vector<uint64_t> m_storage;
    const QvMotion* m_motion = nullptr;
};

void BM_CrowdCalcFrameWithMarks(benchmark::State& state) {
    auto model = MakeCrowdModel();
    std::vector<CrowdMotion> motions;
    std::vector<QvMatrix> bases(kCrowd);
    for (int c = 0; c < kCrowd; ++c) {
        motions.emplace_back(c);
        // x runs from -8 to 8 in steps of 4 and z takes -10, -18, -26 and -34. The last row lies
        // beyond the far distance of 30 set below.
        qvMtxTranslation(&bases[size_t(c)], float(c % 5) * 4.0f - 8.0f, -2.0f,
                         -10.0f - float(c / 5) * 8.0f);
    }
    qvViewSetScreenFactorValue(1.0f);
    qvViewSetNearFar(1.0f, 30.0f);
    QvMatrix projection;
    qvMtxPerspective(&projection, 0x2800, 1.6f, 1.0f, 30.0f);
    qvViewSetProjection(&projection, 0);
    std::vector<QvMatrix> palette(kCrowdNodes);
    uint32_t vis[kCrowdNodes];
    // The deepest path is the spine's 10 nodes and the last branch's 9, 19 in all, which leaves
    // room in 32 entries.
    QvMatrix stackBuffer[32];
    QvMatrixStack stack;
    qvMtxStackInit(&stack, stackBuffer, 32);
    float frame = 0.0f;
    for (auto _ : state) {
        for (int c = 0; c < kCrowd; ++c) {
            // The instances share one mark array and one palette. The marks are cleared before
            // each walk so that none are left from the instance before; this is part of the
            // measured time.
            std::memset(vis, 0, sizeof vis);
            // Adding c puts each instance at another frame of its motion.
            qvNodeCalcFrame(palette.data(), vis, &model->object, motions[size_t(c)].get(),
                            frame + float(c), &bases[size_t(c)], &stack, QV_CULL_MARK_CULLED);
            benchmark::DoNotOptimize(vis[kCrowdNodes - 1]);
        }
        frame += 1.0f;
    }
    SetFrameShare(state);
}
BENCHMARK(BM_CrowdCalcFrameWithMarks);

}  // namespace

BENCHMARK_MAIN();
