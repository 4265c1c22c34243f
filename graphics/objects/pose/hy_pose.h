// Pose and node-matrix work records, laid out in caller memory sized for one
// model by GetWorkSize. Poses are the library's QvPose records (40 bytes);
// node matrices come from poses by the layer's node pass, which also calls
// the registered node hook (qvSetNodeHook) for nodes whose callback-table
// entry has bit 18 or 19 set.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_node_record.h"

class HyModel;
struct QvObject;
struct QvMotion;

// One entry per node, owned by the caller.
struct HyNodeCallbackEntry {
    uint32_t flags;  // bit 18 or 19: the node hook is called for the node
    void* datum;     // handed to the hook
};
constexpr uint32_t kHyNodeCallbackBits = 0xC0000;

struct HyPose {
    int32_t nodeCount;
    QvPose* poses;    // nodeCount records after the header
    uint16_t* words;  // 2 bytes per node after the poses; not written here
    uint32_t unused;

    static uint32_t GetWorkSize(const HyModel* model);
    void Init(const HyModel* model);
    int SetFromModel(const HyModel* model);
    int SetFromMotion(const HyModel* model, const QvMotion* motion, float frame);
    // A at frame A blended with B at frame B, factor 1 - weight.
    int SetFromBlend(const HyModel* model, const QvMotion* motionA, float frameA,
                     const QvMotion* motionB, float frameB, float weight);
    // Reports error 119, then this = pose B blended with the motion at the frame.
    int BlendWithMotion(const HyModel* model, const HyPose* poseB, const QvMotion* motion,
                        float frame, float weight);
    // This = the source with the motion at the frame laid over it.
    int ApplyLayer(const HyModel* model, const HyPose* source, const QvMotion* motion, float frame);
};

struct HyNodeMatrices {
    int32_t nodeCount;
    int32_t paletteCount;
    QvMatrix* matrices;  // nodeCount after the header, 16-byte aligned
    QvMatrix* palette;   // paletteCount after the node matrices
    uint16_t* flags;     // per node, after the palette; cleared by Init
    uint32_t* words;     // per node, after the flags: the mesh drawing's
                         // visibility (bit 0 hides), set by the draw pass

    static uint32_t GetWorkSize(const HyModel* model);
    void Init(const HyModel* model);
    int CalcBasePose(const HyModel* model, const HyNodeCallbackEntry* table);
    int CalcFromMotion(const HyModel* model, const QvMotion* motion, float frame,
                       const HyNodeCallbackEntry* table);
    int CalcFromBlend(const HyModel* model, const QvMotion* motionA, float frameA,
                      const QvMotion* motionB, float frameB, float weight,
                      const HyNodeCallbackEntry* table);
    int CalcFromPose(const HyModel* model, const HyPose* pose, const HyNodeCallbackEntry* table);
    // Reports error 119; the library's pass without callbacks.
    int CalcFromPoseBlend(const HyModel* model, const HyPose* pose, const QvMotion* motion,
                          float frame, float weight);
    // The layer's node pass over caller arrays (parent null: the identity).
    static void CalcNodes(QvMatrix* matrices, const QvObject* model, const QvPose* poses,
                          const QvMatrix* parent, const HyNodeCallbackEntry* table);
    int SetMatrices(int32_t first, const QvMatrix* source, int32_t count);
    // Reports error 119; the node's matrix, or null outside the nodes.
    static QvMatrix* GetMatrix(HyNodeMatrices* record, int32_t node);
};
