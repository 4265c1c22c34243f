// Point blocks, colour and matrix scopes of the shape operations.
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/direction/hy_direction.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/shape/hy_shape_internal.h"
#include "graphics/objects/system/hy_system.h"

// Checking the free size first lets an oversized request fail without the error report of
// HyFrameAlloc. Free memory is a multiple of 64, so a request that fits still fits once rounded
// up.
HyShapePoint* HyShapePoints(uint64_t count) {
    if (count == 0 || HyDrawContextGetCurrent() == nullptr) return nullptr;
    const uint64_t bytes = count * sizeof(HyShapePoint);
    // The count limit also catches any count whose byte product wrapped above, and the free size,
    // being 32 bits, makes the cast below lossless.
    if (count > (uint64_t(1) << 32) || bytes > HyFrameMemFree()) return nullptr;
    return static_cast<HyShapePoint*>(HyFrameAlloc(uint32_t(bytes)));
}

HyShapeColour::HyShapeColour() : m_context(HyDrawContextGetCurrent()) {
    if (m_context != nullptr) m_saved = m_context->CurrentAttr()->commandColour;
}

HyShapeColour::~HyShapeColour() {
    // WritableAttr is asked for only when the colour really differs from the saved one.
    if (m_changed && m_context != nullptr && m_context->CurrentAttr()->commandColour != m_saved) {
        m_context->WritableAttr()->commandColour = m_saved;
    }
}

void HyShapeColour::Set(uint32_t colour) {
    if (m_context == nullptr || m_context->CurrentAttr()->commandColour == colour) return;
    m_context->WritableAttr()->commandColour = colour;
    m_changed = true;
}

uint32_t HyShapeColour::Current() const {
    return m_context != nullptr ? m_context->CurrentAttr()->commandColour : 0xFFFFFFFFu;
}

HyShapeMatrix::HyShapeMatrix() : m_context(HyDrawContextGetCurrent()) {
    if (m_context != nullptr) m_top = m_context->PushMatrix();
}

HyShapeMatrix::~HyShapeMatrix() {
    // Popping only after a successful push keeps the matrix stack balanced.
    if (m_top != nullptr) m_context->PopMatrix();
}

void HyShapeMatrix::PlaceToward(const QvVector4* p, const QvVector4* a, const QvVector4* b) {
    if (m_top == nullptr) return;
    // The move comes before the turn, so the shape rotates about p and not about the old origin.
    qvMtxTranslateXYZ(m_top, m_top, p->x, p->y, p->z);
    QvAngleVector angles;
    HyAnglesBetweenPoints(&angles, a, b);
    qvMtxRotateYXZ(m_top, m_top, angles.x, angles.y, 0);
}

const HyAxisColours* HyShapeAxisColours(const HyAxisColours* colours) {
    // Static storage keeps the returned pointer valid after the call.
    static const HyAxisColours kDefaults = {HY_SHAPE_COLOUR_X, HY_SHAPE_COLOUR_Y, HY_SHAPE_COLOUR_Z};
    return colours != nullptr ? colours : &kDefaults;
}
