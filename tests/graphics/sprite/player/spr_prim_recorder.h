// Records the sprite drawing's primitive-list calls: per list its type, the
// draw context's flag word and top matrix when it was opened; per batch the
// texture, the modes and the vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/sprite/player/spr_prim_sink.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

// One batch with the settings in force when it was added. The vertices are copied, so they can be
// checked after the drawing code's own array is gone.
struct SprRecordedBatch {
    HyTexture* texture;
    int32_t textureIndex;
    int32_t modeA, modeB, modeC;
    int32_t perPrimitive;
    std::vector<HyPrimVertex> vertices;
};

struct SprRecordedList {
    // -1 marks a value that the drawing never set.
    int32_t type = -1, translucent = -1;
    uint32_t flagsAtBegin = 0;
    QvMatrix topAtBegin = {};
    int32_t modeAAtEnd = -1;
    bool closed = false;
    std::vector<SprRecordedBatch> batches;
};

// Installs itself as the sink for its lifetime. The sink holds plain functions, so they reach the
// object through s_current; only one recorder may exist at a time, and it must not be copied.
class SprPrimRecorder {
public:
    SprPrimRecorder() {
        s_current = this;
        SprPrimSinkSet(&kSink);
    }
    ~SprPrimRecorder() {
        // The sink is removed before the pointer is cleared, so no call can arrive with s_current
        // null.
        SprPrimSinkSet(nullptr);
        s_current = nullptr;
    }
    SprPrimRecorder(const SprPrimRecorder&) = delete;
    SprPrimRecorder& operator=(const SprPrimRecorder&) = delete;

    std::vector<SprRecordedList> lists;

private:
    // Texture and modes arrive in separate calls before the vertices, so they are gathered here
    // until a batch takes them.
    struct Pending {
        HyTexture* texture = nullptr;
        int32_t index = -1;
        int32_t a = -1, b = -1, c = -1;
    };
    // Valid only after Begin has added a list, since back() of an empty vector is undefined.
    static SprRecordedList& Open() { return s_current->lists.back(); }
    static int Begin() {
        SprRecordedList l;
        // Without a current context the flags stay 0 and the matrix all zero.
        if (HyDrawContext* c = HyDrawContextGetCurrent()) {
            l.flagsAtBegin = c->CurrentAttr()->flags;
            if (c->GetMatrix() != nullptr) l.topAtBegin = *c->GetMatrix();
        }
        s_current->lists.push_back(l);
        // Settings of an earlier list must not show up in this one.
        s_current->m_pending = Pending();
        return 1;
    }
    static int End() {
        Open().closed = true;
        Open().modeAAtEnd = s_current->m_pending.a;
        return 1;
    }
    static int SetType(int32_t type, int32_t translucent) {
        Open().type = type;
        Open().translucent = translucent;
        return 1;
    }
    static int SetTexture(HyTexture* texture, int32_t n) {
        s_current->m_pending.texture = texture;
        s_current->m_pending.index = n;
        return 1;
    }
    // The comma operator stores the value and then returns 1.
    static int SetModeA(int32_t v) { return s_current->m_pending.a = v, 1; }
    static int SetModeB(int32_t v) { return s_current->m_pending.b = v, 1; }
    static int SetModeC(int32_t v) { return s_current->m_pending.c = v, 1; }
    // The matrix is ignored: vertices are kept exactly as they are passed.
    static int AddBatch(const HyPrimVertex* v, int32_t count, int32_t perPrimitive,
                        const QvMatrix*) {
        const Pending& p = s_current->m_pending;
        // The settings stay pending, so a following batch that sets nothing anew records the same
        // ones.
        Open().batches.push_back({p.texture, p.index, p.a, p.b, p.c, perPrimitive, {v, v + count}});
        return 1;
    }
    // Filled by position, so the order must follow the sink's members; exchanging two of the mode
    // functions would still compile, as their types are equal.
    static inline const SprPrimSink kSink = {Begin,    End,      SetType,  SetTexture,
                                             SetModeA, SetModeB, SetModeC, AddBatch};
    static inline SprPrimRecorder* s_current = nullptr;
    Pending m_pending;
};
