// The light renderer node (kind 7, tag "SBLT"): fills the first free light
// record of the current view from its light data, evaluated through its
// light motion when it has one. Parallel (type 1) and point (type 2) lights
// only.
#pragma once

#include <cstdint>

#include "effects/runtime/node/lck_node.h"

struct QvLightAnimBlock;
struct QvLightEntry;
struct QvMotion;

class LckLightNode : public LckNode {
public:
    LckLightNode();
    ~LckLightNode() override;
    LckLightNode(const LckLightNode&) = delete;
    LckLightNode& operator=(const LckLightNode&) = delete;

    // A light resource ("QXLD"): its light data and motion; 1.
    int32_t SetResource(LckElement* resource) override;
    void Update() override;

    const QvLightEntry* light = nullptr;
    const QvMotion* motion = nullptr;
    QvLightAnimBlock* work = nullptr;
};
