// A draw context's texture selection: the command texture (list) that
// textured draw commands take and the eight texture slots of object draws.
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Resolves textures to their HyTexUnit and stores the unit as the context's selection. The setters
// that take a surface or a list entry go through the two UnitOf helpers, which turn a null texture
// into a null unit. Selecting only records pointers; BindTexture and UploadTexList are the calls
// that hand work to the texture objects.
HyTexUnit* UnitOf(const HyTexSurface* texture) { return texture != nullptr ? texture->GetUnit() : nullptr; }

HyTexUnit* UnitOf(const HyTexture* list, int32_t index) {
    return list != nullptr ? list->GetUnit(index) : nullptr;
}

}  // namespace

int HyDrawContext::BindTexture(HyTexUnit* unit) { return unit != nullptr ? unit->Prepare(nullptr) : 0; }

int HyDrawContext::UploadTexList(HyTexture* texture) { return texture != nullptr ? texture->Upload() : 0; }

int HyDrawContext::SetTexList(HyTexture* list) {
    m_commandTexList = list;
    // Drops a unit left by an earlier SetTexture, so that it does not stay beside the new list.
    m_commandTexture = nullptr;
    return 1;
}

int HyDrawContext::SetTextureOfList(HyTexture* list, int32_t index) {
    m_commandTexList = list;
    m_commandTexture = UnitOf(list, index);
    return 1;
}

int HyDrawContext::SetTexture(HyTexSurface* texture) { return SetTextureWord(UnitOf(texture)); }

int HyDrawContext::SetTextureWord(HyTexUnit* handle) {
    m_commandTexList = nullptr;
    m_commandTexture = handle;
    return 1;
}

int HyDrawContext::SetTextureSlot(int32_t slot, HyTexSurface* texture) {
    return SetTextureSlotWord(slot, UnitOf(texture));
}

int HyDrawContext::SetTextureSlotWord(int32_t slot, HyTexUnit* handle) {
    // A bad slot changes nothing, while a null handle is accepted and empties the slot.
    if (slot < 0 || slot >= HY_TEXTURE_SLOTS) return 0;
    m_textureSlots[slot] = handle;
    return 1;
}

int HyDrawContext::SetTextureSlotOfList(int32_t slot, HyTexture* list, int32_t index) {
    return SetTextureSlotWord(slot, UnitOf(list, index));
}

// Null stands for an empty slot as well as for a slot out of range.
HyTexUnit* HyDrawContext::GetTextureSlot(int32_t slot) const {
    return (slot >= 0 && slot < HY_TEXTURE_SLOTS) ? m_textureSlots[slot] : nullptr;
}
