// One draw leaf whose renderer is a recording node: the renderer registry
// makes it for the leaf's kind, and every texture, frame and blend call the
// modules make on it is kept per frame. The leaf's resource lists name
// stand-in resources: texture lists of a given size, motions and camera
// motions of a given frame count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/model_node/lck_param_node.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"

// One recorded call: the method's name and its arguments as floats, in order. Only SetResource
// fills the resource; it stays null for the others.
struct NodeCall {
    std::string op;
    std::vector<float> values;
    const LckElement* resource = nullptr;
};

// Stands in for a leaf's renderer and logs what modules ask of it. Texture index, frame, channel
// frame and blend calls are also passed to the base class, so its state follows them; resource,
// texture rectangle, texture offset and animation calls are only logged.
class CallRecordingNode : public LckParamNode {
public:
    int32_t SetResource(LckElement* r) override {
        calls.push_back({"SetResource", {}, r});
        return 1;
    }
    void SetTextureIndex(int32_t i) override {
        calls.push_back({"SetTextureIndex", {float(i)}});
        LckParamNode::SetTextureIndex(i);
    }
    void SetTexRect(int32_t layer, float a, float b, float c, float d) override {
        calls.push_back({"SetTexRect", {float(layer), a, b, c, d}});
    }
    void SetTexOffset(int32_t layer, float s, float t) override {
        calls.push_back({"SetTexOffset", {float(layer), s, t}});
    }
    void AddTexOffset(int32_t layer, float s, float t) override {
        calls.push_back({"AddTexOffset", {float(layer), s, t}});
    }
    void SetFrame(float f) override {
        calls.push_back({"SetFrame", {f}});
        LckParamNode::SetFrame(f);
    }
    void SetChannelFrame(int32_t channel, float f) override {
        calls.push_back({"SetChannelFrame", {float(channel), f}});
        LckParamNode::SetChannelFrame(channel, f);
    }
    void PlayAnimation(int32_t animation) override { calls.push_back({"PlayAnimation", {float(animation)}}); }
    void SetBlend(float value, float weight) override {
        // The third value is 1 when the motion blend flag is set at the moment of the call. It is
        // taken now because the flag may change before a test looks at the log.
        calls.push_back({"SetBlend", {value, weight, (renderFlags & LCK_NODE_MOTION_BLEND) != 0 ? 1.0f : 0.0f}});
        LckParamNode::SetBlend(value, weight);
    }
    // Answers with the number the test has set, and is not logged.
    float GetFrameCount() override { return frameCount; }
    int32_t GetNodeMatrix(LckMatrix* out, int32_t node) override {
        calls.push_back({"GetNodeMatrix", {float(node)}});
        // Gives the same matrix for any node number; the number asked for is only in the log.
        LckMtxCopy(out, &nodeMatrix);
        return 1;
    }
    // Empty, so the base class's own update and draw never run on this node.
    void Update() override {}
    void Draw(int32_t) override {}

    // The calls of one operation, in order.
    std::vector<NodeCall> Of(const std::string& op) const {
        // Returns copies, which stay valid when the next frame clears the log.
        std::vector<NodeCall> out;
        for (const NodeCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    std::vector<NodeCall> calls;
    float frameCount = 0.0f;
    LckMatrix nodeMatrix = *LckMtxIdentityConst();
};

// A texture resource whose list holds `count` textures (no GL names).
class RigTextureResource : public LckTextureResource {
public:
    explicit RigTextureResource(int32_t count) {
        m_list.count = count;
        texList = &m_list;
    }
    // The list is part of this object, so the pointer is cleared before the base destructor can
    // see it.
    ~RigTextureResource() override { texList = nullptr; }

private:
    QvTexList m_list{0, 0};
};

// A node motion and a camera motion of `frames` frames.
class RigMotionResource : public LckMotionResource {
public:
    // Only the end frame is set; the rest of the motion keeps what its empty initialiser gives.
    explicit RigMotionResource(float frames) : LckMotionResource(0) {
        m_motion.end = frames;
        motion = &m_motion;
    }

private:
    QvMotion m_motion{};
};
class RigCameraResource : public LckCameraResource {
public:
    explicit RigCameraResource(float frames) {
        m_motion.end = frames;
        motion = &m_motion;
    }

private:
    QvMotion m_motion{};
};

// Resource i of the data set: 't' textures (a list of `size` textures),
// 'm' a motion or 'c' a camera motion of `size` frames.
struct RigResource {
    // Any other letter makes no resource, and the indices of those behind it then move down by
    // one.
    char kind;
    float size;
};

struct RigLeaf {
    // Use 0, 4, 5, 7 or 8. KindGetter turns any other number into 8, while the leaf's record would
    // keep the number given, so the factory would be registered under a different kind.
    int32_t kind = 8;
    // Entry 0 is resource list 1. Indices run through the resources first and then the borrowed
    // ones: with two resources, index 2 is the first borrowed one.
    std::array<std::vector<uint32_t>, 4> lists;  // resource indices
    std::vector<RigResource> resources;
    // Resources after those, kept by their owner.
    std::vector<LckElement*> borrowed;
    uint16_t batchIndex = 0;
    int8_t resourceA = -1;                // list 1 entry bound at the spawn
    LckRendererFactory factory = nullptr;  // null: a recording node
};

// Builds everything one leaf needs, in order: resources, renderer factory, data set, module
// registry and finally the leaf, which relies on all of them. If a step fails, construction ends
// early with the leaf and node null, and Frame, Module and As then return empty or null results.
// Tests should therefore check the leaf or node before relying on it.
class NodeCallRig {
public:
    NodeCallRig(std::vector<EffectModuleDesc> modules, RigLeaf leaf) {
        if (!m_runtime.Ok()) return;
        for (const RigResource& r : leaf.resources) {
            if (r.kind == 't') m_resources.push_back(new RigTextureResource(int32_t(r.size)));
            if (r.kind == 'm') m_resources.push_back(new RigMotionResource(r.size));
            if (r.kind == 'c') m_resources.push_back(new RigCameraResource(r.size));
        }
        if (LckRendererRegistry* registry = LckRendererRegistryGet()) {
            // Must come before the leaf is built, since the leaf's renderer is made by the factory
            // registered for its kind.
            registry->Insert(leaf.factory != nullptr ? leaf.factory : MakeNode, KindGetter(leaf.kind));
        }
        EffectDesc effect = RigEffect(std::move(modules));
        EffectLeafDesc& l = effect.emitters[0].leaves[0];
        l.record.rendererKind = uint32_t(leaf.kind);
        l.resourceLists = leaf.lists;
        m_chunk = WriteEffectData({effect});
        // Counted before the borrowed resources are appended, so the destructor deletes only those
        // made here.
        const uint32_t owned = uint32_t(m_resources.size());
        m_resources.insert(m_resources.end(), leaf.borrowed.begin(), leaf.borrowed.end());
        std::vector<EffectResourceDesc> entries;
        for (uint32_t i = 0; i < m_resources.size(); ++i) {
            entries.push_back({"GBIX", LCK_RESOURCE_SHARED, {0, 0, 0, 0}, i, true});
        }
        m_lbrs = WriteEffectResources(entries);
        m_owned = owned;
        m_set = new LckDataSet(m_chunk.data(), m_chunk.size());
        if (!m_resources.empty()) m_set->BindResources(m_lbrs.data(), m_lbrs.size());
        for (uint32_t i = 0; i < m_resources.size(); ++i) m_set->ReplaceResource(m_resources[i], i, 0);
        if (m_set->SelectEffect(0) == 0 || m_set->SelectEmitter(0) == 0 || m_set->SelectLeaf(0) == 0) return;
        LckMtxIdentity(&parent);
        m_registry = new LckModuleRegistry;
        GameEffectModules_Register();
        EffectModules_RegisterAll(m_registry);
        effect_.dataSet = m_set;
        effect_.registry = m_registry;
        effect_.step = 1.0f;
        effect_.baseStep = 1.0f;
        m_leaf = new LckLeaf(&effect_, &emitter, LckSpawnFacts{1, leaf.batchIndex, 0, leaf.resourceA, -1});
        // Null when the given factory makes another kind of renderer; Frame then still runs the
        // leaf but returns no calls.
        node = dynamic_cast<CallRecordingNode*>(m_leaf->Renderer());
    }
    ~NodeCallRig() {
        // The leaf goes first, as it works on the data set and registry, and the resources last,
        // as the data set refers to them.
        delete m_leaf;
        delete m_set;
        delete m_registry;
        for (uint32_t i = 0; i < m_owned; ++i) delete m_resources[i];
    }
    NodeCallRig(const NodeCallRig&) = delete;
    NodeCallRig& operator=(const NodeCallRig&) = delete;

    // One frame (update with the step, then the leaf's step); the node's
    // calls of its update.
    std::vector<NodeCall> Frame(float step = 1.0f) {
        effect_.step = step;
        // Also drops the calls made while the leaf was being built, so the first frame returns
        // only its own.
        if (node != nullptr) node->calls.clear();
        if (m_leaf == nullptr) return {};
        m_leaf->Update(&parent);
        world = m_leaf->world;
        // Copied before Step, so calls made during the step are not returned; they stay in the
        // node's log until the next frame.
        std::vector<NodeCall> calls = node != nullptr ? node->calls : std::vector<NodeCall>{};
        m_leaf->Step();
        // Advanced last, so the update sees the time at which the frame began.
        emitter.time += step;
        return calls;
    }
    LckModule* Module(uint32_t i = 0) const {
        LckModule* m = m_leaf != nullptr ? m_leaf->FirstModule() : nullptr;
        // Follows i links; an index past the last module gives null.
        for (; m != nullptr && i > 0; --i) m = m->Next();
        return m;
    }
    template <class M>
    M* As(uint32_t i = 0) const {
        // Null both when there is no such module and when it is of another class.
        return dynamic_cast<M*>(Module(i));
    }
    LckElement* Resource(uint32_t i) const { return i < m_resources.size() ? m_resources[i] : nullptr; }
    LckLeaf* Leaf() const { return m_leaf; }

    LckEffectContext effect_;
    LckEmitterContext emitter;
    LckMatrix parent;
    LckMatrix world;
    CallRecordingNode* node = nullptr;

private:
    static LckNode* MakeNode() { return new CallRecordingNode; }
    // The registry takes a plain function that reports the kind, so the number has to be fixed at
    // compile time; each K gives a function of its own.
    template <uint32_t K>
    static uint32_t Kind() {
        return K;
    }
    static LckRendererKindGetter KindGetter(int32_t kind) {
        switch (kind) {
            case 0: return Kind<0>;
            case 4: return Kind<4>;
            case 5: return Kind<5>;
            case 7: return Kind<7>;
            default: return Kind<8>;
        }
    }

    // Still up while the destructor's body deletes the leaf, data set and resources, because
    // members are destroyed only after that body.
    LckRuntimeScope m_runtime;
    std::vector<LckElement*> m_resources;
    uint32_t m_owned = 0;
    std::vector<uint8_t> m_chunk, m_lbrs;
    LckDataSet* m_set = nullptr;
    LckModuleRegistry* m_registry = nullptr;
    LckLeaf* m_leaf = nullptr;
};
