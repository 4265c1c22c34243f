// The scene-node base (tag "SPSB"): every drawable or scene-affecting object
// of a frame (renderer nodes, the object layer's draw packets, the sprite and
// character layers' nodes). A subclass overrides only what it uses; every
// operation but SetResource has a default body.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/object/lck_object.h"

class LckCamera;
class LckElement;

// renderClass bits: which render-queue passes draw the node.
enum : uint8_t {
    LCK_CLASS_BY_TRANSLUCENCY = 0x01,  // one pass, chosen by renderFlags 0x08
    LCK_CLASS_BOTH_PARTS = 0x02,       // with renderFlags 0x20: both parts in one pass
    LCK_CLASS_OPAQUE = 0x04,
    LCK_CLASS_TRANSLUCENT = 0x08,
    LCK_CLASS_NONE = 0x10,
};

// renderFlags bits.
enum : uint32_t {
    LCK_NODE_COLOUR_SET = 0x2,
    LCK_NODE_NO_ALPHA_WRITE = 0x4,
    LCK_NODE_TRANSLUCENT = 0x8,
    LCK_NODE_NO_DEPTH_WRITE = 0x10,
    LCK_NODE_BOTH_PARTS = 0x20,
    LCK_NODE_NO_DEPTH_TEST = 0x40,
    LCK_NODE_COMMANDS_ONLY = 0x20000,
    LCK_NODE_WORLD_COMMANDS = 0x40000,
    LCK_NODE_MOTION_BLEND = 0x2000000,
};

class LckNode : public LckHeapObject {
public:
    // Tag "SPSB"; identity matrix, both colours 0, blend mode 3, render
    // class 1, no flags.
    LckNode();
    ~LckNode() override;
    LckNode(const LckNode&) = default;
    LckNode& operator=(const LckNode&) = default;

    // 1 when the resource was taken (not owned by the node).
    virtual int32_t SetResource(LckElement* resource) = 0;
    // From the translation to the camera's eye; -1.0 here.
    virtual float GetCameraDistance(const LckCamera* camera) const;
    // Squared distance from the translation to point (x, y, z), summed in
    // double precision.
    virtual double GetDistanceSq(const float point[3]) const;
    // max(0, -z) of the translation in the camera's view; -1.0 here. The
    // render queue sorts by it.
    virtual float GetViewDepth(const LckCamera* camera) const;
    // Node-matrix queries: 1 when found. Here they write the identity into
    // out (usable even on failure) and answer 0.
    virtual int32_t GetNodeMatrix(LckMatrix* out, int32_t node);
    virtual int32_t GetNodeMatrixMul(LckMatrix* out, const LckMatrix* base, int32_t node);
    virtual int32_t GetNamedNodeMatrix(LckMatrix* out, const char* name);
    virtual int32_t GetNamedNodeMatrixMul(LckMatrix* out, const LckMatrix* base, const char* name);
    // Answers 1 with out untouched here.
    virtual int32_t GetNodePositionMatrix(LckMatrix* out, int32_t a, int32_t b);
    virtual void Reserved11();
    // Once per frame after the leaf loaded matrix and colours and ran its
    // modules.
    virtual void Update();
    // pass: 0 immediate, 1 opaque part, 2 translucent part.
    virtual void Draw(int32_t pass);
    // Once per time step after the leaf's modules stepped.
    virtual void Step();
    virtual void SetTexOffset(int32_t layer, float s, float t);
    virtual void SetTexRect(int32_t layer, float s0, float t0, float s1, float t1);
    // The previous offsets-set flag; 0 here.
    virtual int32_t ResetTexOffsets();
    virtual void AddTexOffset(int32_t layer, float ds, float dt);
    virtual void AddTexRect(int32_t layer, float ds0, float dt0, float ds1, float dt1);
    virtual void SetFrame(float frame);
    virtual void SetChannelFrame(int32_t channel, float frame);
    virtual float GetChannelFrame(int32_t channel);
    virtual void PlayAnimation(int32_t animation);
    virtual LckElement* GetTexture();
    virtual void SetTextureIndex(int32_t index);
    // -1 here.
    virtual int32_t GetTextureIndex();
    virtual float GetBlendValue();
    virtual float GetBlendWeight();
    virtual void SetBlend(float value, float weight);
    virtual float GetFrameCount();
    // count instance world matrices; 1 when taken, 0 here.
    virtual int32_t AllocInstances(int32_t count, const LckMatrix* matrices);
    virtual void Reserved32();

    // Colour A or B combined with value per component: mode 0 multiply,
    // 1 add, 2 subtract, 3 replace; other modes change nothing. No clamping.
    void OpColor(int32_t mode, const float value[4]);
    void OpColor2(int32_t mode, const float value[4]);

    LckMatrix matrix;           // world matrix (translation in elements 12-14)
    float colour[4];            // colour A, RGBA
    float colour2[4];           // colour B
    int32_t blendMode = 3;
    uint32_t owner = 0;         // the emitter's owner word; not read here
    uint8_t renderClass = LCK_CLASS_BY_TRANSLUCENCY;
    uint32_t renderFlags = 0;
    // Added to the queue priority of the node's render-queue entries; 0 but
    // where a subclass sets it.
    int32_t drawOrder = 0;

protected:
    // The translation's distance to the camera's eye and its depth
    // max(0, -z) in the camera's view; 0.0 without a camera.
    float TranslationCameraDistance(const LckCamera* camera) const;
    float TranslationViewDepth(const LckCamera* camera) const;
};
