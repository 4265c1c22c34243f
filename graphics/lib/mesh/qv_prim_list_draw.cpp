/*
 * Issues the index half of a mesh draw: one primitive list, read against client arrays that must
 * already be set up. The normal path gathers the start of each primitive into one pointer array
 * and sends them all as a single multi-draw, or as a loop of single draws when that entry point is
 * null. The seeded-colour debug mode branches off first and emits the vertices one at a time in
 * immediate mode.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

void DrawSeededColours(const QvListEntry* primEntry, const QvPrimList* list) {
    const bool inGl = (primEntry->flags & QV_PRIM_ENTRY_IN_GL) != 0;
    // glArrayElement needs each index on the CPU, so indices held in a GL buffer are mapped for
    // reading first; if the map fails, nothing is drawn.
    const uint8_t* mapped = inGl ? qvSkinMapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer, GL_READ_ONLY) : nullptr;
    if (inGl && mapped == nullptr) return;
    const QvMeshDrawState* state = qvMeshDrawStateCurrent();
    const int32_t* counts = qvPrimListCounts(list);
    for (int32_t i = 0; i < list->primCount; ++i) {
        float colours[2][3];
        qvDebugRandomColor(i, state->meshInGroup, state->group);
        qvDebugNextColorPair(colours[0], colours[1]);
        const uint8_t* idx = qvPrimListIndexData(list, i, mapped);
        glBegin(list->mode);
        for (int32_t j = 0; j < counts[i]; ++j) {
            // Corners alternate between the two colours: 0, 2, 4 take the first and 1, 3, 5 the
            // second.
            glColor3fv(colours[j & 1]);
            glArrayElement(GLint(qvPrimIndexAt(idx, list->indexType, j)));
        }
        glEnd();
    }
    if (inGl) qvSkinUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer);
}

}  // namespace

void qvPrimListDraw(const QvListEntry* primEntry, uint32_t drawFlags) {
    const auto* list = qvEntryRecord<QvPrimList>(primEntry);
    const bool inGl = (primEntry->flags & QV_PRIM_ENTRY_IN_GL) != 0;
    if ((drawFlags & QV_DRAW_DEBUG_MODE_MASK) == QV_DRAW_DEBUG_RANDOM_COLOURS) {
        DrawSeededColours(primEntry, list);
        return;
    }
    // Binding 0 matters for client memory: with an element buffer still bound, GL would take the
    // pointers below as offsets into it.
    if (qvgl::glBindBuffer != nullptr) qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, inGl ? list->glBuffer : 0);
    if (list->primCount <= 0) return;
    // The file's start words become native pointers (client memory) or byte
    // offsets (element buffer).
    constexpr int32_t kOnStack = 64;
    const void* onStack[kOnStack];
    std::vector<const void*> onHeap;
    const void** starts = onStack;
    // 64 primitives still fit the stack array; 65 go to the heap.
    if (list->primCount > kOnStack) {
        onHeap.resize(size_t(list->primCount));
        starts = onHeap.data();
    }
    for (int32_t i = 0; i < list->primCount; ++i) {
        const uint32_t* word = qvPrimListStartWord(list, i);
        starts[i] = inGl ? reinterpret_cast<const void*>(uintptr_t(*word)) : PlAddrWordTarget(word);
    }
    const GLsizei* counts = qvPrimListCounts(list);
    if (qvgl::glMultiDrawElements != nullptr) {
        qvgl::glMultiDrawElements(list->mode, counts, list->indexType, starts, list->primCount);
    } else {
        for (int32_t i = 0; i < list->primCount; ++i) glDrawElements(list->mode, counts[i], list->indexType, starts[i]);
    }
}
