// Texture lists, the current list, and binding list entries to texture units.
#include "graphics/lib/view/qv_tex_list.h"

#include <GL/gl.h>

#include <cstring>

#include "framework/core/address_word.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"

namespace {

// Lays out texture lists in caller-supplied memory and binds their entries to texture units. This
// pointer is the shared current list: binding from a list with an index of 0 or more also makes
// that list current, and qvTexUnitBindCurrent then reuses it. It does not own the list, which must
// outlive its use here.
constinit QvTexList* g_current = nullptr;

}  // namespace

int32_t qvTexListSize(int32_t count) {
    return count * int32_t(sizeof(QvTexListEntry)) + int32_t(sizeof(QvTexList));
}

// The block must hold qvTexListSize(count) bytes: three entries need 3 * 16 + 8 = 56.
void qvTexListInit(QvTexList** listOut, int32_t count, void* block) {
    auto* list = static_cast<QvTexList*>(block);
    auto* entries = reinterpret_cast<QvTexListEntry*>(list + 1);
    list->count = count;
    list->entries = 0;
    // The word is relative to its own address, so it must be set in place, and a header copied
    // without its entries would no longer lead to them.
    PlAddrWordSet(&list->entries, entries);
    // The test keeps a negative count from becoming a huge size.
    if (count > 0) std::memset(entries, 0, size_t(count) * sizeof(QvTexListEntry));
    *listOut = list;
}

QvTexListEntry* qvTexListEntries(const QvTexList* list) {
    return PlAddrWordGet<QvTexListEntry>(&list->entries);
}

int32_t qvTexListSetCurrent(QvTexList* list) {
    g_current = list;
    return 1;
}

int32_t qvTexListGetCurrent(QvTexList** listOut) {
    // On failure the caller's pointer is left unwritten.
    if (listOut == nullptr || g_current == nullptr) return -1;
    *listOut = g_current;
    return 1;
}

int32_t qvShaderSetTexture(int32_t unit, const QvTexListEntry* entry) {
    if (unit < 0 || unit >= qvLibraryGetCaps()->textureUnits) return 1;
    // Binding acts on the active unit, so selection comes first; the unit stays active afterwards.
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    if (entry != nullptr) glBindTexture(GL_TEXTURE_2D, entry->name);
    return 1;
}

int32_t qvTexUnitBindFromList(int32_t unit, QvTexList* list, int32_t index) {
    // Returns before the list is made current, so the earlier current list stays.
    if (index < 0) return qvShaderSetTexture(unit, nullptr);
    qvTexListSetCurrent(list);
    const QvTexListEntry* entry = nullptr;
    // With a count of 3, index 3 leaves the entry null, and the unit keeps its bound texture.
    if (list != nullptr && index < list->count) entry = qvTexListEntries(list) + index;
    return qvShaderSetTexture(unit, entry);
}

int32_t qvTexUnitBindCurrent(int32_t unit, int32_t index) {
    return qvTexUnitBindFromList(unit, g_current, index);
}
