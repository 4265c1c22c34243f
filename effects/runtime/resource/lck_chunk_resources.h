// Resources made of one or two chunks of a model file (type "QXIF"): motions
// ("QXMO", kinds 0 node, 1 morph, 2 material), cameras ("QXMC"), lights
// ("QXLD") and materials ("QXMT"). A missing or broken chunk leaves its field
// null; Read answers 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/runtime/table/lck_element.h"
#include "graphics/lib/morph/qv_morph.h"

struct QvMotion;

// True when [p, p + bytes) lies inside the span.
bool LckDataHolds(QvDataSpan span, const void* p, size_t bytes);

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
    // The camera's body when the record head and the body its format needs
    // (qvCameraDataSize) lie inside cameraData; the format into *format.
    // Null without a camera or when either reaches outside.
    const uint8_t* Body(uint32_t* format) const;

    QvMotion* motion = nullptr;
    void* camera = nullptr;
    int32_t ownsCamera = 0;
    // Where the camera's record and body may be read: the rest of the
    // resource from the file on, or the body of an engine-made record.
    QvDataSpan cameraData{nullptr, nullptr};
};

class LckLightResource : public LckElement {
public:
    LckLightResource();
    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;

    void* light = nullptr;
    QvMotion* motion = nullptr;
    // Where the light entry and its data may be read: the rest of the
    // resource from the file on.
    QvDataSpan lightData{nullptr, nullptr};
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
