// The check of a morph target set against its base model and its data.
#include "framework/core/debug.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/morph/qv_morph_attribs.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// Verifies that a morph target set lies inside a data span before its contents are used for
// blending. qvMorphTargetSetCheck works from the outside in: the set, its target list, each
// target's table, then through CheckBuffer the records and attribute data. Every step range-checks
// a block before reading its fields, so the order of the checks matters. The first failure prints
// a message and ends the check with 0; 1 means the set passed. The base model is read without such
// checks and must already be valid.
class Checker {
public:
    // The name is kept as a pointer, so the string must outlive the checker.
    Checker(QvDataSpan span, const char* who)
        : m_lo(reinterpret_cast<uintptr_t>(span.begin)),
          m_hi(reinterpret_cast<uintptr_t>(span.end)),
          m_who(who) {}

    bool Inside(const void* p, uint64_t bytes, uintptr_t align) const {
        const auto at = reinterpret_cast<uintptr_t>(p);
        // The size is compared with the room left, because at + bytes could wrap around. Testing
        // at <= m_hi first keeps the subtraction from underflowing. In a span from 100 to 200, 20
        // bytes at 180 pass and 24 fail.
        return p != nullptr && m_lo <= m_hi && at >= m_lo && at <= m_hi && bytes <= m_hi - at &&
               at % align == 0;
    }
    // Returns 0 so that a caller can report and fail in one statement; buffer -1 stands for a
    // fault in the target's table as a whole.
    int Fail(const char* what, int32_t target, int32_t buffer) const {
        PlErrorPrintf("%s: morph target %d, vertex buffer %d: %s", m_who, int(target), int(buffer),
                      what);
        return 0;
    }
    const char* Who() const { return m_who; }

private:
    uintptr_t m_lo, m_hi;
    const char* m_who;
};

// Bytes of target data for the base attribute of one kind.
uint64_t TargetBytes(const QvVertexAttrib* base, int32_t vertices) {
    const uint64_t n = vertices > 0 ? uint64_t(vertices) : 0;
    switch (base->kind) {
        case QV_ATTR_POSITION:
        case QV_ATTR_NORMAL:
        case QV_ATTR_TANGENT:
        // Frame vectors are stored as three floats even when the base is short or byte, so 100
        // vertices need 1200 bytes.
        case QV_ATTR_BINORMAL: return n * 12;
        default:
            return n * uint64_t(base->components > 0 ? base->components : 0) *
                   qvSkinTypeSize(base->type);
    }
}

int CheckBuffer(const Checker& c, int32_t j, int32_t i, const QvListEntry* entry,
                const QvListEntry* baseEntry) {
    const auto* tb = qvEntryRecord<const QvMorphTargetBuffer>(entry);
    if (!c.Inside(tb, sizeof *tb, 4)) return c.Fail("record outside the data", j, i);
    if (tb->attribCount < 0) return c.Fail("negative attribute count", j, i);
    // Accepted before the attribute pointer is looked at, since Inside would refuse a null one.
    if (tb->attribCount == 0) return 1;
    const auto* attribs = PlAddrWordGet<const QvVertexAttrib>(&tb->attribs);
    if (!c.Inside(attribs, uint64_t(tb->attribCount) * sizeof(QvVertexAttrib), 4)) {
        return c.Fail("attribute records outside the data", j, i);
    }
    // Only array-form bases in client memory are blended.
    if (!(baseEntry->flags & QV_VB_ENTRY_ARRAYS) || (baseEntry->flags & QV_VB_ENTRY_IN_GL)) return 1;
    const auto* base = qvEntryRecord<const QvVertexBuffer>(baseEntry);
    for (int32_t k = 0; k < tb->attribCount; ++k) {
        // The delta flag is masked off so that both target forms find the same base attribute.
        const QvVertexAttrib* b = qvMorphFindAttrib(base, attribs[k].kind & ~QV_MORPH_DELTA);
        if (b == nullptr || qvMorphMaskBit(b->kind) == 0) continue;  // never read
        const uint64_t bytes = TargetBytes(b, base->vertexCount);
        // Position targets are floats, so they need 4-byte alignment even over a short base. The
        // fallback of 1 keeps the modulo in Inside from dividing by 0.
        const uint32_t align = b->kind == QV_ATTR_POSITION || b->type == QV_GL_FLOAT ? 4
                               : qvSkinTypeSize(b->type) > 0 ? qvSkinTypeSize(b->type) : 1;
        if (bytes > 0 && !c.Inside(qvVertexAttribData(&attribs[k]), bytes, align)) {
            return c.Fail("attribute data shorter than the base's vertices", j, i);
        }
    }
    return 1;
}

}  // namespace

int qvMorphTargetSetCheck(const QvMorphTargetSet* set, const QvObject* base, QvDataSpan data,
                          const char* who) {
    const Checker c(data, who);
    if (!c.Inside(set, sizeof *set, 4)) {
        PlErrorPrintf("%s: morph target set outside the data", who);
        return 0;
    }
    if (set->count < 0) {
        PlErrorPrintf("%s: negative morph target count %d", who, int(set->count));
        return 0;
    }
    if (set->count == 0) return 1;
    const QvMorphTargetRef* targets = qvMorphTargets(set);
    if (!c.Inside(targets, uint64_t(set->count) * sizeof *targets, 4)) {
        PlErrorPrintf("%s: %d morph targets outside the data", who, int(set->count));
        return 0;
    }
    const QvListEntry* baseEntries = qvObjectVertexBuffers(base);
    // A base without vertex buffers gives 0, and then no table entry is read.
    const int32_t buffers = baseEntries != nullptr ? base->vertexBufferCount : 0;
    for (int32_t j = 0; j < set->count; ++j) {
        const QvListEntry* table = qvMorphTargetTable(&targets[j]);
        if (table == nullptr) continue;  // no data for any buffer
        // The table is indexed like the base's vertex buffers, so it must hold one entry for each
        // of them.
        if (buffers > 0 && !c.Inside(table, uint64_t(buffers) * sizeof *table, 4)) {
            return c.Fail("table outside the data", j, -1);
        }
        for (int32_t i = 0; i < buffers; ++i) {
            if (!(table[i].flags & QV_MORPH_ENTRY_DATA)) continue;
            if (!CheckBuffer(c, j, i, &table[i], &baseEntries[i])) return 0;
        }
    }
    return 1;
}
