// Resources made of one or two chunks of a model file (type "QXIF"): motions
// ("QXMO", kinds 0 node, 1 morph, 2 material), cameras ("QXMC"), lights
// ("QXLD") and materials ("QXMT"). A missing or broken chunk leaves its field
// null; Read answers 1.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_element.h"
#include "graphics/lib/morph/qv_morph.h"

struct QvMotion;

class LckMotionResource : public LckElement {
public:
    explicit LckMotionResource(int32_t motionKind);
    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;

    QvMotion* motion = nullptr;
    int32_t kind = 0;
};

class LckCameraResource : public LckElement {
public:
    LckCameraResource();
    ~LckCameraResource() override;
    LckCameraResource(const LckCameraResource&) = delete;
    LckCameraResource& operator=(const LckCameraResource&) = delete;

    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;
    // For cameras the engine builds: takes the motion and a copy (owned) of
    // the 8-byte record head {format word, address word of the body}; the
    // copy's word is set to refer to the same body. 0 when no block could
    // be had or the body is out of the copy's reach.
    int32_t SetFromRecord(QvMotion* cameraMotion, const void* cameraRecord);

    QvMotion* motion = nullptr;
    void* camera = nullptr;
    int32_t ownsCamera = 0;
};

class LckLightResource : public LckElement {
public:
    LckLightResource();
    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;

    void* light = nullptr;
    QvMotion* motion = nullptr;
};

class LckMaterialResource : public LckElement {
public:
    LckMaterialResource();
    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;

    QvMorphTargetSet* material = nullptr;
    // The file the material came from: its data is checked against a model
    // when a node binds it.
    QvDataSpan materialData{nullptr, nullptr};
};
