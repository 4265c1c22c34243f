/*
 * Turns motions into node poses and node poses into node matrices, using records whose arrays lie
 * in one block behind their header. A block is allocated with the size from GetWorkSize and then
 * laid out by Init for the same model, before other methods are used. Motions are sampled into
 * pose arrays, blended or layered there, and then passed to the node pass, which writes the
 * matrices. CalcNodes is where the registered node hook joins in, so a callback can change a
 * node's matrix during the pass. Many return values are constant and do not report a failed
 * allocation.
 */
#include "graphics/objects/pose/hy_pose.h"

#include <cstring>

#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_frame_scratch.h"

namespace {

constexpr uint32_t kAlign = 16;
constexpr uint32_t kKeptFlags = 0x2000 | 0x10000;  // nodes left as they are

// Works only because kAlign is a power of two: 40 becomes 48, and 48 stays 48.
constexpr uint32_t RoundUp(uint32_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }
// Rounded headers keep the first array behind them 16-byte aligned, provided the block itself is.
constexpr uint32_t kPoseHeader = RoundUp(sizeof(HyPose));
constexpr uint32_t kMatricesHeader = RoundUp(sizeof(HyNodeMatrices));

// A missing model, a model without an object and a count below zero all give 0, so callers need
// one test before they use GetModelObject.
int32_t NodesOf(const HyModel* model) {
    const QvObject* m = model != nullptr ? model->GetModelObject() : nullptr;
    return m != nullptr && m->nodeCount > 0 ? m->nodeCount : 0;
}

int32_t PaletteOf(const HyModel* model) {
    const QvObject* m = model != nullptr ? model->GetModelObject() : nullptr;
    return m != nullptr && m->matrixSlotCount > 0 ? m->matrixSlotCount : 0;
}

// Temporary pose arrays of one call: frame memory, else the framework heap.
struct PoseArrays {
    HyFrameScratch scratch;
    int32_t n;
    // The size is computed in 64 bits so that large counts do not wrap; 60 nodes and 3 arrays of
    // 40-byte poses need 7200 bytes.
    PoseArrays(int32_t nodes, int32_t arrays)
        : scratch(uint64_t(nodes) * uint32_t(arrays) * sizeof(QvPose), true), n(nodes) {}
    // The arrays lie back to back, so with 60 nodes array 2 starts at pose 120.
    QvPose* operator[](int32_t k) const { return scratch.As<QvPose>() + int64_t(k) * n; }
    bool ok() const { return scratch.Get() != nullptr; }
};

// Borrowed pointers for one node pass; the struct lives on the stack of CalcNodes.
struct PassContext {
    const QvNodeRecord* nodes;
    const HyNodeCallbackEntry* table;
    QvNodeHook hook;
};

// A node with a kept flag does not reach the hook, even if its table entry asks for a callback.
void CallHook(int32_t node, QvMatrix* matrix, void* context) {
    const PassContext& c = *static_cast<const PassContext*>(context);
    if (c.nodes[node].flags & kKeptFlags) return;
    if (c.table[node].flags & kHyNodeCallbackBits) c.hook(node, matrix, c.table[node].datum);
}

}  // namespace

// With 3 nodes the poses take 120 bytes and the words 6; 126 rounds up to 128 bytes after the
// header.
uint32_t HyPose::GetWorkSize(const HyModel* model) {
    const uint32_t n = uint32_t(NodesOf(model));
    return RoundUp(kPoseHeader + n * uint32_t(sizeof(QvPose)) + n * 2);
}

// The object must sit at the start of a block of GetWorkSize bytes. The arrays point into that
// block, so freeing the record frees them too. Pose contents are not set here.
void HyPose::Init(const HyModel* model) {
    uint8_t* base = reinterpret_cast<uint8_t*>(this);
    nodeCount = NodesOf(model);
    poses = reinterpret_cast<QvPose*>(base + kPoseHeader);
    words = reinterpret_cast<uint16_t*>(poses + nodeCount);
    unused = 0;
}

int HyPose::SetFromModel(const HyModel* model) {
    if (NodesOf(model) > 0) qvPoseSetRest(poses, model->GetModelObject());
    return 1;
}

int HyPose::SetFromMotion(const HyModel* model, const QvMotion* motion, float frame) {
    if (NodesOf(model) > 0) qvMotionApply(poses, model->GetModelObject(), motion, frame);
    return 1;
}

// Samples both motions into temporary arrays and blends them into this pose. If the arrays cannot
// be allocated, the old poses stay and the result is still 1.
int HyPose::SetFromBlend(const HyModel* model, const QvMotion* motionA, float frameA,
                         const QvMotion* motionB, float frameB, float weight) {
    const int32_t n = NodesOf(model);
    if (n == 0) return 1;
    const PoseArrays work(n, 2);
    if (!work.ok()) return 1;
    qvMotionApply(work[0], model->GetModelObject(), motionA, frameA);
    qvMotionApply(work[1], model->GetModelObject(), motionB, frameB);
    // The blend takes the complement of the weight: a weight of 0.25 passes 0.75.
    qvMotionBlend(poses, work[0], work[1], n, 1.0f - weight);
    return 1;
}

int HyPose::BlendWithMotion(const HyModel* model, const HyPose* poseB, const QvMotion* motion,
                            float frame, float weight) {
    HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
    const int32_t n = NodesOf(model);
    if (n == 0 || poseB == nullptr) return 1;
    // One array is enough, because the other side of the blend is already stored in poseB.
    const PoseArrays work(n, 1);
    if (!work.ok()) return 1;
    qvMotionApply(work[0], model->GetModelObject(), motion, frame);
    qvMotionBlend(poses, poseB->poses, work[0], n, 1.0f - weight);
    return 1;
}

// The source may be this same pose; Update uses it that way.
int HyPose::ApplyLayer(const HyModel* model, const HyPose* source, const QvMotion* motion,
                       float frame) {
    if (NodesOf(model) > 0 && source != nullptr) {
        qvMotionLayerPoses(poses, source->poses, model->GetModelObject(), motion, frame, 0);
    }
    return 1;
}

// Each node needs a matrix, 2 bytes of flags and 4 bytes for its word. The extra 2 bytes cover an
// odd count: 3 nodes take 6 bytes of flags, 2 of padding and 12 of words, 20 in all.
uint32_t HyNodeMatrices::GetWorkSize(const HyModel* model) {
    const uint32_t n = uint32_t(NodesOf(model)), p = uint32_t(PaletteOf(model));
    return RoundUp(kMatricesHeader + p * uint32_t(sizeof(QvMatrix)) +
                   n * uint32_t(sizeof(QvMatrix) + 2 + 4) + 2);  // + the words' alignment pad
}

// The order of the arrays must match the sum in GetWorkSize, since each pointer is derived from
// the end of the array before it.
void HyNodeMatrices::Init(const HyModel* model) {
    uint8_t* base = reinterpret_cast<uint8_t*>(this);
    nodeCount = NodesOf(model);
    paletteCount = PaletteOf(model);
    matrices = reinterpret_cast<QvMatrix*>(base + kMatricesHeader);
    palette = matrices + nodeCount;
    flags = reinterpret_cast<uint16_t*>(palette + paletteCount);
    // The words start 4-byte aligned: an odd node count leaves 2 bytes after the flags.
    words = reinterpret_cast<uint32_t*>(flags + nodeCount + (nodeCount & 1));
    // Update copies flags in only if the object has some, so they must start at zero.
    std::memset(flags, 0, size_t(nodeCount) * sizeof *flags);
}

// The visiting pass is used only when there is a table, a registered hook and a model; otherwise
// the library's plain pass runs. The null model test also keeps qvObjectNodes from being called
// without an object.
void HyNodeMatrices::CalcNodes(QvMatrix* out, const QvObject* model, const QvPose* poses,
                               const QvMatrix* parent, const HyNodeCallbackEntry* table) {
    const QvNodeHook hook = qvGetNodeHook();
    if (table == nullptr || hook == nullptr || model == nullptr) {
        qvNodeCalcMatrices(out, model, poses, parent);
        return;
    }
    PassContext context{qvObjectNodes(model), table, hook};
    qvNodeCalcMatricesVisit(out, model, poses, parent, CallHook, &context);
}

// The rest pose goes into a temporary array, so no HyPose is needed. On a failed allocation the
// matrices keep their old contents.
int HyNodeMatrices::CalcBasePose(const HyModel* model, const HyNodeCallbackEntry* table) {
    const int32_t n = NodesOf(model);
    if (n == 0) return 0;
    const PoseArrays work(n, 1);
    if (!work.ok()) return 0;
    qvPoseSetRest(work[0], model->GetModelObject());
    CalcNodes(matrices, model->GetModelObject(), work[0], nullptr, table);
    return 0;
}

int HyNodeMatrices::CalcFromMotion(const HyModel* model, const QvMotion* motion, float frame,
                                   const HyNodeCallbackEntry* table) {
    const int32_t n = NodesOf(model);
    if (n == 0) return 0;
    const PoseArrays work(n, 1);
    if (!work.ok()) return 0;
    qvMotionApply(work[0], model->GetModelObject(), motion, frame);
    CalcNodes(matrices, model->GetModelObject(), work[0], nullptr, table);
    return 0;
}

int HyNodeMatrices::CalcFromBlend(const HyModel* model, const QvMotion* motionA, float frameA,
                                  const QvMotion* motionB, float frameB, float weight,
                                  const HyNodeCallbackEntry* table) {
    const int32_t n = NodesOf(model);
    if (n == 0) return 0;
    // Two arrays hold the sampled motions and the third the blended pose that the node pass reads.
    const PoseArrays work(n, 3);
    if (!work.ok()) return 0;
    qvMotionApply(work[0], model->GetModelObject(), motionA, frameA);
    qvMotionApply(work[1], model->GetModelObject(), motionB, frameB);
    qvMotionBlend(work[2], work[0], work[1], n, 1.0f - weight);
    CalcNodes(matrices, model->GetModelObject(), work[2], nullptr, table);
    return 0;
}

// The pose is already stored, so this path needs no temporary memory.
int HyNodeMatrices::CalcFromPose(const HyModel* model, const HyPose* pose,
                                 const HyNodeCallbackEntry* table) {
    if (NodesOf(model) > 0 && pose != nullptr) {
        CalcNodes(matrices, model->GetModelObject(), pose->poses, nullptr, table);
    }
    return 1;
}

int HyNodeMatrices::CalcFromPoseBlend(const HyModel* model, const HyPose* pose,
                                      const QvMotion* motion, float frame, float weight) {
    HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
    const int32_t n = NodesOf(model);
    if (n == 0 || pose == nullptr) return 0;
    const PoseArrays work(n, 2);
    if (!work.ok()) return 0;
    qvMotionApply(work[0], model->GetModelObject(), motion, frame);
    // The blend goes into a second array so that the caller's pose is not changed.
    qvMotionBlend(work[1], pose->poses, work[0], n, 1.0f - weight);
    qvNodeCalcMatrices(matrices, model->GetModelObject(), work[1], nullptr);
    return 0;
}

int HyNodeMatrices::SetMatrices(int32_t first, const QvMatrix* source, int32_t count) {
    // Comparing with nodeCount - count avoids an overflow in first + count. A range that does not
    // fit is dropped whole, not shortened: with 60 nodes, first 58 and count 3 fail because 58 is
    // above 57. The result is 1 either way, so SetNodeMatrices limits the count beforehand.
    if (source == nullptr || first < 0 || count <= 0 || first > nodeCount - count) return 1;
    std::memcpy(matrices + first, source, size_t(count) * sizeof(QvMatrix));
    return 1;
}

QvMatrix* HyNodeMatrices::GetMatrix(HyNodeMatrices* record, int32_t node) {
    HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
    if (record == nullptr || node < 0 || node >= record->nodeCount) return nullptr;
    // The pointer leads into the record's own block and is valid only as long as the record is.
    return &record->matrices[node];
}
