/*
 * Holds the matrix, attribute, light and uniform state that packets are queued with, and hands out
 * the packets of a frame. A packet copies the matrix but only points at the other records, which
 * are then marked shared; the next change goes through a Writable method, which first makes a
 * private copy in per-frame memory. If that memory is exhausted, changes land in a scratch record,
 * which NewPacket must rehouse before a packet may point at it. ResetFrame copies the state back
 * into the context's own records and empties the packet array for the next frame.
 */
#include "graphics/objects/draw_context/hy_draw_context.h"

#include <cstring>
#include <new>

#include "effects/base/view/lck_view.h"
#include "framework/core/debug.h"
#include "graphics/objects/draw_context/hy_proj_unit.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// Head of a doubly linked list threaded through the contexts; the newest is first.
HyDrawContext* g_list = nullptr;

// Accepts null, so the constructor's failure path and the destructor can pass blocks that were not
// allocated.
void SysRelease(void* block) {
    if (block != nullptr) HySysFree(block);
}
HyDrawContext* g_current = nullptr;
// Limits the message to one until HyDrawContextResetAll clears the flag.
bool g_bufferFullReported = false;

// Two matrices for each packet: packet 3 gets the pair that starts at m_matrixStart + 6.
constexpr size_t kPacketMatrixBytes = 2 * sizeof(QvMatrix);

void ReportBufferFull() {
    if (g_bufferFullReported) return;
    g_bufferFullReported = true;
    PlPrintf("prim buffer full.\n");
}

}  // namespace

HyDrawContext* HyDrawContextGetList() { return g_list; }
HyDrawContext* HyDrawContextGetCurrent() { return g_current; }
void HyDrawContextSetCurrent(HyDrawContext* context) { g_current = context; }

int HyDrawContextSystemInit() {
    g_current = nullptr;
    g_list = nullptr;
    return 1;
}

// Drops the two pointers only; contexts still in the list are not deleted.
void HyDrawContextSystemClear() {
    g_current = nullptr;
    g_list = nullptr;
}

HyDrawContext::HyDrawContext(int32_t packetCapacity) {
    m_tag = PlMakeTag("HENV");
    m_next = g_list;
    if (g_list != nullptr) g_list->m_previous = this;
    g_list = this;
    qvMtxIdentity(&m_viewMatrix);
    m_view = new LckView(-1, 3);
    m_projUnits = new (std::nothrow) HyProjUnit[HY_PROJ_UNITS];

    m_ownAttr = {};
    m_ownAttr.SetDefaults();
    m_attr = &m_ownAttr;
    m_scratchAttr = m_ownAttr;
    m_ownLight.Reset();
    m_light = &m_ownLight;
    m_scratchLight = m_ownLight;

    m_matrixStack = new (std::nothrow) HyMatrixStack(HyGetSysHeap(), HY_MATRIX_STACK_DEPTH);
    // A negative capacity becomes 0, with which NewPacket refuses every request.
    const int32_t capacity = packetCapacity > 0 ? packetCapacity : 0;
    // The packets come from the general allocator, not the runtime heap.
    m_packets = ::new (std::nothrow) HyDrawPacket[size_t(capacity)];
    // The 128 spare bytes cover the rounding to a 64-byte boundary below, which skips at most 63.
    m_matrixArea = HySysAlloc(uint32_t(size_t(capacity) * kPacketMatrixBytes + 128));
    // Stack, packets and matrix area stand or fall together: if one is missing all are released
    // and nulled, and the context is marked failed.
    if (m_matrixStack == nullptr || !m_matrixStack->IsReady() || m_packets == nullptr ||
        m_matrixArea == nullptr) {
        HyErrorHook(3, 87);
        m_flags |= HY_CONTEXT_FAILED;
        m_status |= PL_STATUS_FAILED;
        delete m_matrixStack;
        m_matrixStack = nullptr;
        ::delete[] m_packets;
        m_packets = nullptr;
        SysRelease(m_matrixArea);
        m_matrixArea = nullptr;
    } else {
        m_packetCapacity = capacity;
        // Rounds up to a multiple of 64: 0x1010 becomes 0x1040. m_matrixArea keeps the unrounded
        // address, which is the one to free.
        const uintptr_t start = (reinterpret_cast<uintptr_t>(m_matrixArea) + 63) & ~uintptr_t(63);
        m_matrixStart = reinterpret_cast<QvMatrix*>(start);
        for (int32_t i = 0; i < capacity; ++i) m_packets[i].m_matrices = m_matrixStart + 2 * i;
    }

    const HyDisplayInfo* info = HyGetDisplayInfo();
    m_uniformCount = info != nullptr ? int32_t(info->uniformCount) : 0;
    if (m_uniformCount > 0) {
        const size_t bytes = sizeof(HyUniformSlot) * size_t(m_uniformCount);
        m_ownUniforms = static_cast<HyUniformSlot*>(HySysAlloc(uint32_t(bytes)));
        m_scratchUniforms = static_cast<HyUniformSlot*>(HySysAlloc(uint32_t(bytes)));
        // Both sets or neither: with a count of 0 and null slots the other methods skip the
        // uniforms.
        if (m_ownUniforms == nullptr || m_scratchUniforms == nullptr) {
            SysRelease(m_ownUniforms);
            SysRelease(m_scratchUniforms);
            m_ownUniforms = m_scratchUniforms = nullptr;
            m_uniformCount = 0;
        } else {
            // Only the own set is filled; WritableUniforms copies the current values into the
            // scratch set before it is used.
            for (int32_t i = 0; i < m_uniformCount; ++i) m_ownUniforms[i] = {0, 0.0f, 0.0f, 0.0f, 1.0f};
        }
    }
    m_uniforms = m_ownUniforms;
}

HyDrawContext::~HyDrawContext() {
    DropTarget();
    m_attrStack.Release();
    m_lightStack.Release();
    delete m_matrixStack;
    ::delete[] m_packets;
    SysRelease(m_matrixArea);
    SysRelease(m_ownUniforms);
    SysRelease(m_scratchUniforms);
    // The global pointers and the neighbours are detached here so that none of them keeps the
    // address of a destroyed context.
    if (g_current == this) g_current = nullptr;
    if (m_previous != nullptr) m_previous->m_next = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
    if (g_list == this) g_list = m_next;
    // The view must stop being current before it is deleted.
    if (LckGetCurrentView() == m_view) LckSetCurrentView(nullptr);
    delete m_view;
    delete[] m_projUnits;
}

QvMatrix* HyDrawContext::PushMatrix() {
    QvMatrix* top = m_matrixStack != nullptr ? m_matrixStack->Push() : nullptr;
    if (top == nullptr) HyErrorHook(3, 82);
    return top;
}

int HyDrawContext::PopMatrix() {
    if (m_matrixStack == nullptr || m_matrixStack->Pop() == 0) {
        HyErrorHook(3, 83);
        return 0;
    }
    return 1;
}

QvMatrix* HyDrawContext::GetMatrix() const {
    return m_matrixStack != nullptr ? m_matrixStack->Top() : nullptr;
}

// A null m leaves the top matrix as it is, and the top is still returned.
QvMatrix* HyDrawContext::LoadMatrix(const float m[16]) {
    QvMatrix* top = GetMatrix();
    if (top != nullptr && m != nullptr) std::memcpy(top->m, m, sizeof top->m);
    return top;
}

// A private copy in per-frame memory of a shared record; null (after the
// once-a-frame message) when the memory is exhausted.
void* HyDrawContext::CopyShared(const void* record, uint32_t size, int32_t* shared) {
    // The shared flag is cleared only when the copy succeeds; on null the caller falls back to its
    // scratch record and clears the flag itself.
    void* copy = HyFrameAlloc(size);
    if (copy == nullptr) {
        ReportBufferFull();
        return nullptr;
    }
    std::memcpy(copy, record, size);
    *shared = 0;
    return copy;
}

// Every change to the attributes must go through the pointer returned here. After a packet the
// first call copies the record and later calls return that same copy, so several changes between
// two packets cost one allocation.
HyRenderAttr* HyDrawContext::WritableAttr() {
    if (m_attrShared != 0) {
        void* copy = CopyShared(m_attr, sizeof(HyRenderAttr), &m_attrShared);
        if (copy == nullptr) {
            // No packet shares the scratch record: queued packets keep theirs.
            if (m_attr != &m_scratchAttr) m_scratchAttr = *m_attr;
            copy = &m_scratchAttr;
            m_attrShared = 0;
        }
        m_attr = static_cast<HyRenderAttr*>(copy);
    }
    return m_attr;
}

HyLightSet* HyDrawContext::WritableLight() {
    if (m_lightShared != 0) {
        void* copy = CopyShared(m_light, sizeof(HyLightSet), &m_lightShared);
        if (copy == nullptr) {
            // When the scratch record is already current it holds the latest values, and no copy
            // is needed.
            if (m_light != &m_scratchLight) m_scratchLight = *m_light;
            copy = &m_scratchLight;
            m_lightShared = 0;
        }
        m_light = static_cast<HyLightSet*>(copy);
    }
    return m_light;
}

// Answers null when the context has no uniform slots. The size depends on m_uniformCount, so the
// scratch set is an allocated block and not a member record.
HyUniformSlot* HyDrawContext::WritableUniforms() {
    if (m_uniformShared != 0 && m_uniforms != nullptr) {
        const uint32_t bytes = uint32_t(sizeof(HyUniformSlot)) * uint32_t(m_uniformCount);
        void* copy = CopyShared(m_uniforms, bytes, &m_uniformShared);
        if (copy == nullptr) {
            if (m_uniforms != m_scratchUniforms) std::memcpy(m_scratchUniforms, m_uniforms, bytes);
            copy = m_scratchUniforms;
            m_uniformShared = 0;
        }
        m_uniforms = static_cast<HyUniformSlot*>(copy);
    }
    return m_uniforms;
}

int HyDrawContext::PushAttr() {
    if (m_attrStack.Push(m_attr) == 0) {
        PlPrintf("attr stack over.\n");
        return 0;
    }
    // The stack holds a pointer to the record, not its values. Marking it shared makes
    // WritableAttr move to a copy, so that later changes do not reach the pushed record.
    m_attrShared = 1;
    WritableAttr();
    return 1;
}

int HyDrawContext::PopAttr() {
    const HyRenderAttr* popped = static_cast<const HyRenderAttr*>(m_attrStack.Pop());
    if (popped == nullptr) {
        PlPrintf("attr stack under.\n");
        return 0;
    }
    // The values are copied back instead of making the popped record current, because queued
    // packets may still point at it.
    HyRenderAttr* attr = WritableAttr();
    if (attr != popped) *attr = *popped;
    return 1;
}

int HyDrawContext::PushLight() {
    if (m_lightStack.Push(m_light) == 0) {
        PlPrintf("light stack over.\n");
        return 0;
    }
    // As in PushAttr, the flag forces a copy so that the pushed light record keeps its values.
    m_lightShared = 1;
    WritableLight();
    return 1;
}

int HyDrawContext::PopLight() {
    const HyLightSet* popped = static_cast<const HyLightSet*>(m_lightStack.Pop());
    if (popped == nullptr) {
        PlPrintf("light stack under.\n");
        return 0;
    }
    HyLightSet* light = WritableLight();
    if (light != popped) *light = *popped;
    return 1;
}

// Only packets handed out since the last ResetFrame can be reached; older entries remain in the
// array but lie beyond the count.
HyDrawPacket* HyDrawContext::Packet(int32_t n) const {
    return (n >= 0 && n < m_packetCount) ? &m_packets[n] : nullptr;
}

HyDrawPacket* HyDrawContext::NewPacket(int32_t keyA, int32_t keyB, int32_t kind) {
    // Tested before any allocation, so a full array costs no per-frame memory.
    if (m_packetCount >= m_packetCapacity) {
        HyErrorHook(3, 88);
        return nullptr;
    }
    // A scratch record must not be shared: give it a per-frame home first,
    // or refuse the packet.
    if (m_attr == &m_scratchAttr || m_light == &m_scratchLight ||
        (m_uniforms != nullptr && m_uniforms == m_scratchUniforms)) {
        const uint32_t uniformBytes = uint32_t(sizeof(HyUniformSlot)) * uint32_t(m_uniformCount);
        // Only records that sit in scratch get new memory. The others keep their pointer, which
        // makes the copies below skip them.
        void* attr = m_attr == &m_scratchAttr ? HyFrameAlloc(sizeof(HyRenderAttr)) : m_attr;
        void* light = m_light == &m_scratchLight ? HyFrameAlloc(sizeof(HyLightSet)) : m_light;
        void* uniforms = (m_uniforms != nullptr && m_uniforms == m_scratchUniforms)
                             ? HyFrameAlloc(uniformBytes)
                             : m_uniforms;
        // One failed allocation refuses the packet before any member changes, so the context goes
        // on with its scratch records.
        if (attr == nullptr || light == nullptr || (m_uniforms != nullptr && uniforms == nullptr)) {
            ReportBufferFull();
            return nullptr;
        }
        if (attr != m_attr) std::memcpy(attr, m_attr, sizeof(HyRenderAttr));
        if (light != m_light) std::memcpy(light, m_light, sizeof(HyLightSet));
        if (uniforms != m_uniforms) std::memcpy(uniforms, m_uniforms, uniformBytes);
        m_attr = static_cast<HyRenderAttr*>(attr);
        m_light = static_cast<HyLightSet*>(light);
        m_uniforms = static_cast<HyUniformSlot*>(uniforms);
    }
    HyDrawPacket* packet = &m_packets[m_packetCount];
    packet->flags = m_attr->flags;
    packet->priority = m_attr->priority;
    packet->kind = kind;
    // Keys are cut to their low 4 bits, 0 to 15: a key of 18 would be stored as 2.
    packet->keyA = keyA & 0xF;
    packet->keyB = keyB & 0xF;
    *packet->ModelMatrix() = *GetMatrix();
    packet->callback = nullptr;
    packet->userData = nullptr;
    packet->attr = m_attr;
    // From here the packet relies on this record staying unchanged, so the next WritableAttr has
    // to copy it.
    m_attrShared = 1;
    m_light->AssignSlots();
    packet->light = m_light;
    m_lightShared = 1;
    packet->uniforms = m_uniforms;
    m_uniformShared = 1;
    // Counted last, when all fields are filled in.
    ++m_packetCount;
    return packet;
}

HyDrawPacket* HyDrawContext::NewObjectPacket() { return NewPacket(7, 2, m_objectPacketKind); }

HyDrawPacket* HyDrawContext::NewPrimPacket() { return NewPacket(7, 2, HY_PACKET_PRIM); }

HyDrawPacket* HyDrawContext::NewEffectPacket() { return NewPacket(7, 2, HY_PACKET_EFFECT); }

// Must run while the ended frame's memory is still intact, since the current records may lie in
// it. Their values are copied home, so the state carries over into the next frame.
void HyDrawContext::ResetFrame() {
    if (m_attr != &m_ownAttr) m_ownAttr = *m_attr;
    m_attr = &m_ownAttr;
    m_attrShared = 0;
    if (m_light != &m_ownLight) m_ownLight = *m_light;
    m_light = &m_ownLight;
    m_lightShared = 0;
    if (m_ownUniforms != nullptr) {
        if (m_uniforms != nullptr && m_uniforms != m_ownUniforms) {
            std::memcpy(m_ownUniforms, m_uniforms, sizeof(HyUniformSlot) * size_t(m_uniformCount));
        }
        m_uniforms = m_ownUniforms;
    } else {
        m_uniforms = nullptr;
    }
    // With the packets dropped nothing shares the own records, so they can be changed in place
    // until the next packet.
    m_uniformShared = 0;
    // The entries point at records of the ended frame: report and empty.
    if (!m_attrStack.IsEmpty()) {
        PlDebugPrintf("Attr stack was left.");
        m_attrStack.Release();
    }
    if (!m_lightStack.IsEmpty()) {
        PlDebugPrintf("Light stack was left.");
        m_lightStack.Release();
    }
    // The packets are not destroyed; NewPacket overwrites them from index 0.
    m_packetCount = 0;
}

// Resets every context in the list, current or not, and allows the buffer-full message again.
void HyDrawContextResetAll() {
    for (HyDrawContext* c = g_list; c != nullptr; c = c->m_next) c->ResetFrame();
    g_bufferFullReported = false;
}
