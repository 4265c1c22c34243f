// The standard-shader options a mesh needs, from its material, vertex buffer
// and the draw's flag words, and the registration of a model's variants.
#pragma once

#include <cstdint>

#include "graphics/lib/shader/qv_shader_options.h"

struct QvListEntry;
struct QvObject;

// 0, or -1 when the material entry is of neither kind.
int32_t qvShaderMeshOptions(QvShaderOptions* options, const QvListEntry* material,
                            const QvListEntry* vertexBuffer, uint32_t drawFlags, uint32_t flags2);
// Registers the variant of every mesh of every mesh group; answers the
// registered count, or -1 when a mesh's options fail or the cache is full.
int32_t qvShaderRegisterModel(const QvObject* model, uint32_t drawFlags, uint32_t flags2);
// Whether material flags 0x200 / 0x100 add 4 / 8 to the user profile (on).
void qvShaderSetMaterialProfileBits(int32_t on);
