// The model resource (type "QXIF", tag "QXOB" once read): a model file's
// model with its working copy or material-applied copy, texture list,
// material (morph target set), node names and the work arrays that the
// model node draws with.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_element.h"
#include "graphics/lib/morph/qv_morph.h"

struct QvObject;
struct QvPose;
struct QvMatrix;
struct QvTexList;
struct LckNodeNames;

// The material copy takes every attribute channel.
constexpr uint32_t LCK_MODEL_ALL_CHANNELS = 1023;

// Element flag: the resource has been read.
constexpr uint16_t LCK_RESOURCE_READ = 0x4;

class LckModelResource : public LckElement {
public:
    LckModelResource();
    ~LckModelResource() override;
    LckModelResource(const LckModelResource&) = delete;
    LckModelResource& operator=(const LckModelResource&) = delete;

    uint32_t GetTypeId() const override;
    // 0 when read already or the file is refused (not a chunk file, no
    // checked model, a material or node-name table that does not fit).
    int32_t Read(const void* record) override;
    // From objects in memory; the material's data lies in materialData.
    // 0 when read already or without a model.
    virtual int32_t ReadFrom(QvObject* model, QvMorphTargetSet* material, QvTexList* texList,
                             QvDataSpan materialData);

    int32_t borrowed = 0;
    QvObject* model = nullptr;
    QvTexList* texList = nullptr;
    QvMorphTargetSet* material = nullptr;
    const LckNodeNames* nodeNames = nullptr;
    QvObject* fileModel = nullptr;
    QvPose* poses[3] = {nullptr, nullptr, nullptr};
    QvMatrix* nodeMatrices = nullptr;
    QvMatrix* matrices[3] = {nullptr, nullptr, nullptr};
    uint32_t* nodeWords = nullptr;
    QvObject* materialModel = nullptr;
    float* materialWords = nullptr;

private:
    bool BuildMaterialCopy(QvDataSpan materialData);
    bool AllocateWork();
};

// Compiles the standard shader's pending variants from the buffer named
// "STD_SHADER_DATA_BUFF" when the object layer defers no build and the
// buffer exists.
void LckCompileStdShader();
