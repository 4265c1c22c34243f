// A deferred draw queued into a draw context: its kind, priority and keys,
// the model and model-view matrices and the attribute, light and uniform
// records current when it was queued; drawn by its callback.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"
#include "graphics/lib/math/qv_matrix.h"

class HyDrawContext;
class HyDrawPacket;
struct HyRenderAttr;
struct HyLightSet;
struct HyUniformSlot;

// Packet kinds.
enum : int32_t {
    HY_PACKET_OBJECT = 1,
    HY_PACKET_OBJECT_NEAR = 2,  // depth from the bounding sphere's near side
    HY_PACKET_OBJECT_FAR = 3,   // from its far side
    HY_PACKET_PRIM = 4,         // primitive or command list
    HY_PACKET_EFFECT = 5,
};

// pass 1 opaque, 2 translucent.
using HyPacketCallback = void (*)(HyDrawPacket* packet, HyDrawContext* context, int32_t pass);

class HyDrawPacket : public LckNode {
public:
    HyDrawPacket() = default;
    ~HyDrawPacket() override = default;

    // A packet takes no resources: 0.
    int32_t SetResource(LckElement* resource) override;

    // From the camera's eye to the model matrix's translation; 0 without a
    // camera.
    float GetCameraDistance(const LckCamera* camera) const override;
    // Kinds 1 to 3: the model sphere's centre under the model-view matrix,
    // minus (kind 2) or plus (kind 3) the radius; other kinds and packets
    // without a model: minus the model-view translation's z (kinds 1 to 3:
    // 0 without a model).
    float GetViewDepth(const LckCamera* camera) const override;
    // Calls the callback with the executing context and the pass.
    void Draw(int32_t pass) override;

    QvMatrix* ModelMatrix() const { return m_matrices; }
    QvMatrix* ModelViewMatrix() const { return m_matrices + 1; }

    uint32_t flags = 0;  // attribute flag word at queuing
    int32_t kind = 0;
    int32_t priority = 0;
    int32_t keyA = 0;
    int32_t keyB = 0;
    HyPacketCallback callback = nullptr;
    void* userData = nullptr;
    const HyRenderAttr* attr = nullptr;
    const HyLightSet* light = nullptr;
    const HyUniformSlot* uniforms = nullptr;

private:
    friend class HyDrawContext;
    QvMatrix* m_matrices = nullptr;  // model, then model-view (128 bytes)
};
