// The model node (tag "SBOB", render class 2): draws a model of the graphics
// library for a draw leaf with the bound model, motion, texture and material
// resources: node motion (optionally blended from the previous one), morph
// and material animation, per-instance matrices, shader-option words.
#pragma once

#include <cstdint>

#include "effects/runtime/model_node/lck_param_node.h"
#include "graphics/lib/mesh/qv_draw_stats.h"

struct QvObject;
struct QvMotion;
struct QvPose;
struct QvTexList;
struct QvMorphTargetSet;
struct LckNodeNames;
class LckModelResource;

struct LckUserUniform {
    int32_t set;
    float value[4];
};

constexpr int32_t LCK_TEX_LAYERS = 8;
constexpr int32_t LCK_TEX_UNIT_PARAMS = 6;

class LckObjectNode : public LckParamNode {
public:
    LckObjectNode();
    ~LckObjectNode() override;
    LckObjectNode(const LckObjectNode&) = delete;
    LckObjectNode& operator=(const LckObjectNode&) = delete;

    // By the resource's tag: "QXOB", "QXMO", "TEX ", "QXMT" answer 1,
    // anything else 0.
    int32_t SetResource(LckElement* resource) override;
    float GetCameraDistance(const LckCamera* camera) const override;
    float GetViewDepth(const LckCamera* camera) const override;
    // 0 for node -1 or one not below the model's node count.
    int32_t GetNodeMatrix(LckMatrix* out, int32_t node) override;
    int32_t GetNodeMatrixMul(LckMatrix* out, const LckMatrix* base, int32_t node) override;
    int32_t GetNamedNodeMatrix(LckMatrix* out, const char* name) override;
    int32_t GetNamedNodeMatrixMul(LckMatrix* out, const LckMatrix* base, const char* name) override;
    int32_t GetNodePositionMatrix(LckMatrix* out, int32_t node, int32_t frame) override;
    // The 21 steps; answers the excluding option bits, the saved state flags
    // or 1 for instances.
    void Draw(int32_t pass) override;
    int32_t DrawModel(int32_t pass);
    // The pose of the node's frame (the rest pose without a motion; the
    // previous motion's last frame blended in under the blend flag) and the
    // node matrices from it.
    void PoseNodes();
    void SetTexOffset(int32_t layer, float s, float t) override;
    int32_t ResetTexOffsets() override;
    void AddTexOffset(int32_t layer, float ds, float dt) override;
    int32_t AllocInstances(int32_t count, const LckMatrix* matrices) override;

    void SetUniform(int32_t i, float x, float y, float z, float w);
    void SetUniformFrom(int32_t i, const float value[4]);
    void SetTexUnitParam(int32_t unit, int32_t value);
    void SetShaderVariant(uint32_t value);

    QvObject* model = nullptr;
    QvTexList* texList = nullptr;
    QvTexList* texWork = nullptr;
    QvPose* poses[3] = {nullptr, nullptr, nullptr};
    LckMatrix* nodeMatrices = nullptr;
    LckMatrix* skinMatrices = nullptr;
    LckMatrix* viewMatrices = nullptr;
    LckMatrix* spareMatrices = nullptr;
    uint32_t* nodeWords = nullptr;
    QvObject* materialModel = nullptr;
    float* materialWords = nullptr;
    QvMorphTargetSet* material = nullptr;
    const LckNodeNames* nodeNames = nullptr;
    int32_t ownsMaterialCopy = 0;
    int32_t ownsMaterialWords = 0;
    int32_t motionKind = 0;
    const QvMotion* motion = nullptr;
    const QvMotion* morphMotion = nullptr;
    const QvMotion* materialMotion = nullptr;
    QvObject* materialWork = nullptr;
    LckMatrix drawMatrix;
    uint32_t optionA = 0;
    uint32_t optionB = 0;
    float texOffset[LCK_TEX_LAYERS][2] = {};
    int32_t texOffsetSet = 0;
    const QvMotion* prevMotion = nullptr;
    float prevFrame = 0.0f;
    int32_t instanceCount = 0;
    LckMatrix** instanceMatrices = nullptr;
    uint32_t** instanceVisibility = nullptr;
    const LckMatrix* instanceBase = nullptr;
    LckModelResource* modelResource = nullptr;
    int32_t noShadowWithMotion = 0;
    int32_t forceShadow = 0;
    int32_t noFog = 0;
    int32_t uniformCount = 0;
    LckUserUniform* uniforms = nullptr;
    int32_t texUnitParam[LCK_TEX_UNIT_PARAMS] = {};
    uint32_t shaderVariant = 0;
    QvDrawStats stats = {};

private:
    void BindModel(LckModelResource* resource);
    void BindMotion(const QvMotion* bound, int32_t kind);
    void BindTextures(QvTexList* list);
    void BindMaterial(QvMorphTargetSet* set, const void* begin, const void* end);
    void PosesAndMatrices(const LckMatrix* modelview);
    const QvTexList* CurrentTextures();
    void FreeInstances();
};

// The character layer's node: node matrices from a cache its creator
// supplies.
class LckCachedObjectNode : public LckObjectNode {
public:
    // 0 above node 5000; entry node of the cache when there is one; else the
    // model node's answer.
    int32_t GetNodeMatrix(LckMatrix* out, int32_t node) override;

    const LckMatrix* matrixCache = nullptr;
};

constexpr int32_t LCK_CACHED_NODE_LIMIT = 5000;
