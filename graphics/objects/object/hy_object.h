// Object instances ("HOBJ"): one drawable occurrence of a model with the
// motion and frame it is posed with, an optional blend motion, a morph or
// morph motion, texture settings and per-node edits. Game code changes the
// motion and frame every frame, reads node matrices back and queues the
// instance with Draw, which copies its settings into draw records in
// per-frame work memory for the object draw pass. Instances that need a pose
// on the processor (node overrides, pose buffers, attached children, node
// matrices given by the caller) compute it in Update, only when dirty.
//
// All work memory of an instance comes from the graphics system heap.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/object/hy_draw_record.h"
#include "graphics/objects/resource/hy_resource.h"

class HyTexSurface;
struct HyPose;

// A node edit: how the override matrix changes the node's matrix while the
// node matrices are computed (HY_OVERRIDE_*), -1 for none.
struct HyNodeOverride {
    int32_t mode;
    QvMatrix matrix;
};

enum : int32_t {
    HY_OVERRIDE_NONE = -1,
    HY_OVERRIDE_MULTIPLY = 0,         // M = M x N
    HY_OVERRIDE_REPLACE = 1,          // M = N
    HY_OVERRIDE_TRANSLATION = 2,      // translation of M = that of N
    HY_OVERRIDE_AXES = 3,             // axis columns of M = those of N
    HY_OVERRIDE_NO_TRANSLATION = 4,   // translation of M = 0
    HY_OVERRIDE_NO_ROTATION = 5,      // axis columns of M = identity
    HY_OVERRIDE_ZERO_XY = 6,          // the named translation components = 0
    HY_OVERRIDE_ZERO_YZ = 7,
    HY_OVERRIDE_ZERO_XZ = 8,
    HY_OVERRIDE_ZERO_X = 9,
    HY_OVERRIDE_ZERO_Y = 10,
    HY_OVERRIDE_ZERO_Z = 11,
};

// Applies an override mode to a node matrix; other modes change nothing.
void HyApplyNodeOverride(QvMatrix* m, int32_t mode, const QvMatrix* n);

// Per-node callback table bit that marks a node for the node callback; its
// datum is the node's HyNodeOverride.
constexpr uint32_t HY_NODE_CALLBACK = 0x40000;
// The node-flag bit that SetNodeFlag sets.
constexpr uint16_t HY_NODE_FLAG = 4;

class HyObject : public HyResource {
public:
    HyObject();
    explicit HyObject(HyModel* model);
    HyObject(HyModel* model, HyMotion* motion);
    HyObject(HyModel* model, HyTexture* texList);
    HyObject(HyModel* model, HyMotion* motion, HyTexture* texList);
    // A copy: the other's model, motion and texture table, nothing more;
    // both copy flags set.
    explicit HyObject(const HyObject* other);
    ~HyObject() override;
    HyObject(const HyObject&) = delete;
    HyObject& operator=(const HyObject&) = delete;

    // Model, motion and settings.
    void SetModel(HyModel* model);
    void SetMotion(HyMotion* motion);
    void SetFrame(float frame);
    float GetEndFrameOfMotion() const;
    void SetTexList(HyTexture* texList);
    void SetTexListIndex(int32_t n) { m_block.texListIndex = n; }
    int32_t GetTexListIndex() const { return m_block.texListIndex; }
    void SetMorphFrame(float frame) { m_block.morphFrame = frame; }
    void SetMorph(HyMorph* morph);
    void SetMorphMotion(HyMorphMotion* morphMotion);
    float GetEndFrameOfMorphMotion() const;

    // Blending from a second motion; weight kept in 0..1.
    void SetBlend(HyMotion* motion, float frame, float weight);
    void BlendFromPrevious(float frame, float weight);
    void StartBlendFromPrevious(float weight);
    void ClearBlend();

    // Texture-coordinate offsets: SetTexOffset counts from 0 (a negative
    // index sets all 20); AddTexOffset and GetTexOffset count from 1, index
    // 0 meaning entries 0 and 1 (add) or entry 0 (get).
    void SetTexOffset(int32_t index, float u, float v);
    void SetAllTexOffsets(float u, float v);
    void AddTexOffset01(float du, float dv);
    void AddTexOffset(int32_t index, float du, float dv);
    void GetTexOffset(int32_t index, float* u, float* v) const;
    void GetTexOffset0(float* u, float* v) const;
    // Texture slots 0 to 7; each answers 1.
    int SetSlotTexture(int32_t n, const HyTexSurface* texture);
    int SetSlotWord(int32_t n, HyTexUnit* word);
    int SetSlotFromList(int32_t n, const HyTexture* texList, int32_t k);

    // Nodes.
    int32_t GetNodeCount() const;
    // 1 with the node's matrix (motion at the frame, else own node matrices,
    // else the base pose); 0 with the identity for no model or a node out of
    // range.
    int GetNodeMatrix(QvMatrix* out, int32_t node) const;
    // identity x translation x rotation (Z, Y, X) x scale x node matrix,
    // each of the three skipped when null.
    int GetNodeMatrixAt(QvMatrix* out, const QvVector* translation, const QvAngleVector* rotation,
                        const QvVector* scale, int32_t node) const;
    int GetNodeMatrixWith(QvMatrix* out, const QvMatrix* base, int32_t node) const;
    void GetRootMatrix(QvMatrix* out);
    // The node's override matrix for the caller to fill (identity when reset
    // is set); null without a model, for a node out of range or without memory.
    QvMatrix* SetNodeOverride(int32_t node, int32_t reset, int32_t mode);
    void SetNodeOverrideMode(int32_t node, int32_t mode);
    void ClearNodeOverride(int32_t node);
    void ClearNodeOverrides();
    int SetNodeCallbackData(int32_t node, HyNodeOverride* datum);
    int ClearNodeCallbackFlags();
    int SetNodeFlag(int32_t node, int32_t on);
    int32_t SetNodeMatrices(const QvMatrix* matrices, int32_t count);

    // Pose buffers and layer motion.
    int SetPoseBuffers(int32_t on);
    int32_t GetPoseBuffers() const { return m_poseBuffers; }
    void SetLayerMotion(HyMotion* motion, float frame);
    void SetLayerFrame(float frame);
    void ClearLayerMotion();
    void HoldPose();

    // Processor-side pose into the own node matrices when dirty: 0 without a
    // model or when the record cannot be made, else 1.
    int Update();
    void UpdateMotion();

    // Queue into the current draw context (deferred); each answers 0.
    int Draw();
    int DrawWithParams(const QvMatrix* matrices, int32_t count, HyMotion* const* motions,
                       const float* frames);
    int DrawWithParams2(const QvMatrix* matrices, int32_t count);
    int DrawWithParam(const void* wordC);
    int DrawFull(int32_t skip, const QvMatrix* matrices, int32_t count, const void* wordC,
                 HyMotion* const* motions, const float* frames);
    int DrawAt(const QvVector* translation, const QvAngleVector* rotation, const QvVector* scale);
    int DrawAtIf(int32_t skip, const QvVector* translation, const QvAngleVector* rotation,
                 const QvVector* scale);
    int DrawWithMatrix(const QvMatrix* matrix);
    int DrawWithMatrixIf(int32_t skip, const QvMatrix* matrix);
    // Draws now under the matrix (not deferred), then glFlush.
    void DrawImmediate(const QvMatrix* matrix, uint32_t flagsLow, uint32_t flagsHigh);

    // What the draw records copy.
    const HyDrawBlock& GetDrawBlock() const { return m_block; }
    HyModel* GetModel() const { return m_block.model; }
    HyMotion* GetMotion() const { return m_block.motion; }
    HyTexture* GetTexList() const { return m_block.texList; }
    float GetFrame() const { return m_block.frame; }
    HyMotion* GetPreviousMotion() const { return m_previousMotion; }
    float GetPreviousFrame() const { return m_previousFrame; }
    HyNodeMatrices* GetOwnNodeMatrices() const { return m_ownMatrices; }
    const uint16_t* GetNodeFlags() const { return m_nodeFlags; }
    const HyNodeOverride* GetNodeOverrides() const { return m_overrides; }
    HyPose* GetPoseA() const { return m_poseA; }
    HyMotion* GetLayerMotion() const { return m_layerMotion; }
    int32_t IsDirty() const { return m_dirty; }
    int32_t IsHeld() const { return m_hold; }

private:
    // A motion to pose with: neither null nor the all-ones value that node
    // queries take for none.
    static bool HasMotion(const HyMotion* motion);
    void Construct(HyModel* model, HyMotion* motion, HyTexture* texList);
    void ReleaseModelData();
    // Stops the node callback writing into this instance's root matrix.
    void DropRootOutput();
    bool MakeOwnNodeMatrices();
    HyNodeOverride* MakeOverrides();
    void FreePoseBuffers();
    // Queues the draw records of this instance and its siblings.
    int Queue(const HyDrawWords& words);
    // false when per-frame memory ran out (the rest is not built).
    bool BuildRecords(HyDrawRecord* parent, const HyDrawWords& words, HyDrawRecord** first,
                      HyDrawRecord** last);

    HyDrawBlock m_block;
    HyTexUnit* m_slots[HY_OBJECT_TEXTURE_SLOTS] = {};
    HyObject* m_child = nullptr;        // first attached child
    HyObject* m_nextSibling = nullptr;  // drawn after this one
    int32_t m_slotIndex = 0;            // 0: the draw context's slots
    const void* m_extraData = nullptr;  // copied with every draw record
    uint32_t m_extraSize = 0;
    int32_t m_poseBuffers = 0;
    HyMotion* m_layerMotion = nullptr;
    float m_layerFrame = 0.0f;
    HyMotion* m_previousMotion = nullptr;
    float m_previousFrame = 0.0f;
    HyNodeMatrices* m_ownMatrices = nullptr;
    int32_t m_dirty = 1;
    int32_t m_changed = 0;
    HyPose* m_poseA = nullptr;
    HyPose* m_poseB = nullptr;
    HyMotion* m_cachedMotion = nullptr;
    int32_t m_hold = 0;
    uint16_t* m_nodeFlags = nullptr;
    HyNodeOverride* m_overrides = nullptr;
    QvMatrix m_root = kQvMtxIdentity;
};

// The data banks' constructors: a new instance of the model (motion and
// texture table may be null), and a copy of an instance (null for null).
HyObject* HyObjectFromBank(HyModel* model, HyMotion* motion, HyTexture* texList);
HyObject* HyObjectCopy(const HyObject* other);
