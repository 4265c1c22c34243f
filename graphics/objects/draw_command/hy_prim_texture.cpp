// The primitive drawer's texture from a texture unit.
#include "graphics/objects/draw_command/hy_prim_texture.h"

#include <GL/gl.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/texture/hy_tex_unit.h"

unsigned int HyPrimTextureName(const HyTexUnit* unit) {
    const HyTexGLRecord* record = unit != nullptr ? unit->GetGLRecord() : nullptr;
    return record != nullptr ? record->name : 0;
}

void HyPrimTextureSelect(const HyTexUnit* unit) {
    const unsigned int name = HyPrimTextureName(unit);
    if (name == 0) {
        qvDrawSetTexture(nullptr, -1);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    // A one-entry list: the drawer copies the name when it is selected.
    alignas(16) uint8_t block[sizeof(QvTexList) + sizeof(QvTexListEntry)];
    QvTexList* list = nullptr;
    qvTexListInit(&list, 1, block);
    qvTexListEntries(list)[0].name = name;
    qvDrawSetTexture(list, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
}
