// Models ("HMDL") and motions ("HMOT"): resources owning one drawable model
// of the graphics library, built from a model-library chunk file or derived
// from another model, and one motion (node, material, camera or light).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/resource/hy_resource.h"

struct QvObject;
struct QvMotion;
class HyModelHolder;
class HyMotion;

class HyModel : public HyResource {
public:
    // From a file: the private copy is fixed up and read by a model holder
    // (prepare: make the model's GL buffers). A copy the readers refuse
    // leaves the model failed, without a holder.
    HyModel(const void* data, size_t size, int32_t prepare);
    // The source's meshes with a copy of its materials that CalcMotion animates.
    HyModel(const HyModel* source, const HyMotion* materialMotion);
    // A copy of the source's model; a source without a model object gives a
    // model in state 0 that is never drawn.
    explicit HyModel(const HyModel* source);
    ~HyModel() override;
    int32_t QueryReserved() override { return 0; }

    // Applies a material motion to the material copy: 1, or 0 when this is
    // no material copy or the motion is no material motion.
    int CalcMotion(const HyMotion* motion, float frame);
    uint32_t GetStatsWord() const;
    // The bounding sphere's radius; 0 without a model object.
    float GetRadius() const;

    HyModelHolder* GetHolder() const { return m_holder; }
    QvObject* GetModelObject() const;
    int32_t GetNodeCount() const { return m_nodeCount; }

private:
    void Finish();

    HyModelHolder* m_holder = nullptr;
    int32_t m_ownsHolder = 0;
    int32_t m_nodeCount = 0;
};

class HyMotion : public HyResource {
public:
    // From a file: the first "QKMA", "QKMC", "QKML" or "QKMO" chunk (null
    // when none); a copy the reader refuses leaves the motion failed.
    HyMotion(const void* data, size_t size);
    // Motion data the caller keeps alive.
    explicit HyMotion(const QvMotion* motion);
    ~HyMotion() override;
    int32_t QueryReserved() override { return 0; }

    // Words 1 and 2 of the motion data; 0.0 without motion data.
    float GetStartFrame() const;
    float GetEndFrame() const;
    // The world matrix of the model's node under this motion at a frame; 1.
    int Apply(QvMatrix* out, const HyModel* model, float frame, int32_t node) const;

    const QvMotion* GetMotion() const { return m_holder != nullptr ? *m_holder : nullptr; }

private:
    void Finish();

    const QvMotion** m_holder = nullptr;  // the one-word motion holder
    int32_t m_ownsHolder = 0;
};
