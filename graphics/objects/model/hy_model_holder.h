// The model holder: binds a model of the graphics library (inside a
// resource's fixed-up file copy, or a private copy) to the resource, with
// its texture list, texture work array, materials and statistics. Created
// with new by a model and cleared and deleted by it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/mesh/qv_draw_stats.h"

struct QvObject;
struct QvMotion;
struct QvTexList;
struct HyNodeMatrices;
struct QvSkinInstance;
class HyMorphBinding;
class HyMorphMotion;

class HyModelHolder {
public:
    // Clears the holder (pointers null, flags 0, node words -1, statistics
    // zero) and creates the two shared matrix stacks when absent.
    void Init();
    // Init, then: the model and texture-list chunks (fixing the copy up),
    // the material chunk, the model's shader variants, its GL buffers when
    // prepare is set (unless the model keeps to client memory, flag bit 16),
    // the texture work array and the statistics. 0 when the copy is refused.
    int InitFromData(void* file, size_t size, int32_t prepare);
    // Init, then a material instance of source for the motion, on the
    // object manager's heap. The model stays null when that fails.
    int InitForMaterialMotion(const QvObject* source, const QvMotion* motion);
    // Init, then a plain copy of source on the object manager's heap, so
    // that address words of an instance copy reach back into it.
    int InitCopy(const QvObject* source);
    // Frees what the holder owns (material or model copy, GL buffers of a
    // model with flag bit 24, texture work memory) and clears it.
    void Clear();

    // Applies a material motion (kind bits 0x10) at a frame to the material
    // copy; 0 for any other holder or motion.
    int ApplyMaterialMotion(const QvMotion* motion, float frame);
    // Vertices drawn by the model's primitives; 0 without a model.
    uint32_t GetStatsWord() const;
    void GetBaseNodeMatrix(QvMatrix* out, int32_t node) const;
    void GetMotionNodeMatrix(QvMatrix* out, int32_t node, const QvMotion* motion, float frame) const;
    // Draws the model under the matrix (identity when null) with a per-node
    // skip table (null: every node), the layer's render-state word as
    // mesh-selection mask and, as render flags, the layer's shader mask with
    // the executing draw context's shader level and mask; then adds the
    // model's counts to the layer's draw statistics. Nothing without a model.
    void DrawShaded(const uint32_t* skipTable, const QvMatrix* matrix) const;

    // 1 when the model's pass bits are drawn in the current pass; the pass
    // filter is off, so every model is.
    int IsInPass() const;
    // Node matrices of the work record under the parent matrix (identity
    // when null), then its palette, multiplied by the base matrix when one
    // is given: from the base pose; from a motion at a frame (the base pose
    // where the motion does not apply); from two motions blended by weight;
    // or from the node matrices already in the record, with the parent
    // matrix going to the palette instead.
    void PrepareBase(const QvMatrix* base, const QvMatrix* parent, HyNodeMatrices* work) const;
    void PrepareMotion(const QvMatrix* base, const QvMatrix* parent, const QvMotion* motion,
                       float frame, HyNodeMatrices* work) const;
    // PrepareBlend answers 0 after reporting error 119, posing nothing, when
    // the frame memory cannot hold its three pose arrays; else 1.
    int PrepareBlend(const QvMatrix* base, const QvMatrix* parent, const QvMotion* motionA,
                     float frameA, const QvMotion* motionB, float frameB, float weight,
                     HyNodeMatrices* work) const;
    void PreparePalette(const QvMatrix* base, const QvMatrix* parent, HyNodeMatrices* work) const;
    // Node matrices alone (no palette) under the parent matrix: from the
    // motion at a frame, or from the base pose when the motion is null or
    // no node motion.
    void CalcNodeMatrices(QvMatrix* out, const QvMatrix* parent, const QvMotion* motion,
                          float frame) const;

    // Draws with the same flags as DrawShaded and adds the model's counts
    // once per drawn copy: with the work record's palette (with a skinned
    // vertex set, the meshes without mask bit 0x200 and then the set without
    // bit 0x100); count copies, each with base x its list matrix; count
    // copies with the given matrices. Nothing for count 0 or no list.
    void Draw(const HyNodeMatrices* work, const QvSkinInstance* vertexSet = nullptr) const;
    void DrawInstances(const QvMatrix* base, const QvMatrix* list, int32_t count) const;
    void DrawWithMatrices(const QvMatrix* list, int32_t count) const;

    // Blends a bound morph's targets into its work copy of the model with
    // its weights (every attribute kind); a morph motion first samples its
    // weights at the frame. 0 for an unbound morph.
    int ApplyMorph(const HyMorphBinding* morph) const;
    int ApplyMorphMotion(const HyMorphMotion* morph, float frame) const;
    // As Draw, with the morph's blended copy of the model. Nothing for an
    // unbound morph.
    void DrawMorphed(const HyMorphBinding* morph, const HyNodeMatrices* work,
                     const QvSkinInstance* vertexSet) const;
    // Rewrites the skinned vertex set's outputs through the work record's
    // palette; draws nothing. Nothing without a set.
    void SkinVertices(const HyNodeMatrices* work, QvSkinInstance* vertexSet) const;

    QvObject* model;
    void* textureList;   // "QKTL" data
    QvTexList* textureWork;
    QvDrawStats stats;
    void* textureMemory;
    int32_t ownsMaterialCopy;
    int32_t ownsHeaderCopy;
    void* material;  // "QKMT" data
    const QvObject* source;
    uint32_t nodeValue;
    int32_t firstNode, lastNode, singleNode;
};

// The two matrix stacks the model holders share (256 matrices each); null
// before the first holder's Init.
QvMatrixStack* HyModelMatrixStack(int index);

