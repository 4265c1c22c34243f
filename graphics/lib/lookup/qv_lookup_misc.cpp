/*
 * Three thin helpers that keep no state: a word fill, a byte count and a forwarding draw call.
 */
#include "graphics/lib/lookup/qv_lookup.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/view/qv_light.h"

uint32_t qvFillWords(uint32_t* words, int32_t count, uint32_t value) {
    for (int32_t i = 0; i < count; ++i) words[i] = value;
    return value;
}

// The product is a signed 32-bit value, so count must be small enough for it to fit.
int32_t qvLightRecordSize(int32_t count) { return count * int32_t(sizeof(QvLight)); }

void qvNodeDrawMesh(const QvObject* model, const QvMatrix* matrices, const uint32_t* visibility,
                    uint32_t passMask, uint32_t drawFlags, uint32_t flags2) {
    qvModelDraw(model, matrices, visibility, passMask, drawFlags, flags2);
}
