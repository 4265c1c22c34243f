// The light renderer node (kind 7, tag "SBLT"): fills the first free light
// record of the current view from its light data, evaluated through its
// light motion when it has one. Parallel (type 1) and point (type 2) lights
// only.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"
#include "graphics/lib/morph/qv_morph.h"

struct QvLightAnimBlock;
struct QvLightEntry;
struct QvMotion;

class LckLightNode : public LckNode {
public:
    LckLightNode();
    ~LckLightNode() override;
    LckLightNode(const LckLightNode&) = delete;
    LckLightNode& operator=(const LckLightNode&) = delete;

    // A light resource ("QXLD"): its light data, where it may be read, and
    // its motion; 1.
    int32_t SetResource(LckElement* resource) override;
    // Nothing when the entry or the data its type reads (36 bytes for a
    // parallel light, 44 for a point light) reach outside lightData.
    void Update() override;

    const QvLightEntry* light = nullptr;
    QvDataSpan lightData{nullptr, nullptr};
    const QvMotion* motion = nullptr;
    QvLightAnimBlock* work = nullptr;
};
