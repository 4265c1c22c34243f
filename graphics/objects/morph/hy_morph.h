// Vertex morphing: morph targets ("HMRT", the target set of a model-library
// chunk file), morphs ("HMRP", weights set by game code) and morph motions
// ("HMMT", weights sampled from animated data). A morph or morph motion is
// attached to one object instance, which gives it the model it deforms,
// then bound to a morph target, which sizes its work memory: an instance
// copy of the model that receives the blended vertices, the weights and a
// skinned vertex set built from that copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/objects/resource/hy_resource.h"

struct QvObject;
struct QvMotion;
struct QvMorphTargetSet;
struct QvSkinInstance;

class HyMorphTarget : public HyResource {
public:
    // The target set of the first chunk of a fixed-up copy of the file. A
    // copy that is no chunk file or whose target count, target records or
    // tables do not fit the copy gives error 68 and the failed flag.
    HyMorphTarget(const void* data, size_t size);
    ~HyMorphTarget() override;
    void DataMoved(void* oldData, void* newData) override;

    // The target set, null when not held.
    const QvMorphTargetSet* GetTargetSet() const { return m_owns ? m_data : nullptr; }
    // The end of the fixed-up copy that the target set's records lie in.
    const void* GetDataEnd() const { return m_end; }

private:
    const QvMorphTargetSet* m_data = nullptr;
    const void* m_end = nullptr;
    int32_t m_owns = 0;
};

// The morph holder, work memory and skinned vertex set that morphs and morph
// motions share.
class HyMorphBinding : public HyResource {
public:
    ~HyMorphBinding() override;
    void DataMoved(void* oldData, void* newData) override;

    // Frees the work memory, then builds it for the target and the base model
    // object: the instance copy, target count weights of 0, the skinned
    // vertex set. 1, or 0 after error 70 (a failed morph, no target, no base
    // model object, a target set that does not fit the model, no memory).
    int Bind(const HyMorphTarget* target);
    // The model object of the instance the morph is attached to.
    void SetBaseModel(const QvObject* model) { m_baseModel = model; }
    const QvObject* GetBaseModel() const { return m_baseModel; }

    QvObject* GetWork() const { return m_work; }
    const QvMorphTargetSet* GetTargetSet() const;
    float* GetWeights() const { return m_weights; }
    int32_t GetTargetCount() const { return m_count; }
    QvSkinInstance* GetVertexSet() const { return m_vertexSet; }

protected:
    HyMorphBinding(const void* data, size_t size, uint32_t tag);
    // Frees the skinned vertex set (after its GL buffers), the weights and
    // the morph work.
    void Unbind();
    void SetOwns() { m_owns = 1; }
    int32_t Owns() const { return m_owns; }

    // Morph motion data (morph motions only).
    const QvMotion* m_motionData = nullptr;

private:
    QvObject* m_work = nullptr;
    const HyMorphTarget* m_target = nullptr;
    float* m_weights = nullptr;
    int32_t m_count = 0;
    int32_t m_owns = 0;
    const QvObject* m_baseModel = nullptr;
    QvSkinInstance* m_vertexSet = nullptr;
};

class HyMorph : public HyMorphBinding {
public:
    HyMorph();

    // Every weight; 1.
    int SetAllWeights(float value);
    // Weight index (0 to target count - 1, kept to by the caller); 1.
    int SetWeight(int32_t index, float value);
    float GetWeight(int32_t index) const;
    // Not implemented: report error 119 and answer 1.
    int SetWeightTable(const float* weights, int32_t count);
    int AddWeight(int32_t index, float value);
};

class HyMorphMotion : public HyMorphBinding {
public:
    // The morph motion of the first chunk of a fixed-up copy of the file. A
    // copy that is no chunk file or whose motion does not fit the copy gives
    // error 69 and the failed flag.
    HyMorphMotion(const void* data, size_t size);

    // Word 2 of the morph motion data; 0.0 when not owned.
    float GetEndFrame() const;
    const QvMotion* GetMotion() const { return m_motionData; }
};
