/*
 * Makes and frees texture lists that own their GL textures. Creation needs a current GL context
 * and leaves the new texture bound to GL_TEXTURE_2D.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

#include "engine/buffer/buffer.h"
#include "framework/core/debug.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/lib/gl/qv_tex_generation.h"

QvTexList* Buffer::CreateTexture(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    // The list and its entry share this one block, so FreeTexture needs a single free after
    // deleting the textures.
    void* block = std::malloc(size_t(qvTexListSize(1)));
    if (block == nullptr) return nullptr;
    QvTexList* record = nullptr;
    qvTexListInit(&record, 1, block);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data reserves storage only; the pixels are undefined until something is drawn or
    // uploaded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    qvTexContentChanged();
    // GL's default minifying filter expects mipmaps, and with only level 0 present the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
    qvTexListEntries(record)->name = texture;
    PlWarningPrintf("Buffer::Create Texture");
    return record;
}

void Buffer::FreeTexture(QvTexList* record) {
    if (record == nullptr) return;
    QvTexListEntry* entries = qvTexListEntries(record);
    for (int32_t i = 0; i < record->count; ++i) {
        const GLuint texture = entries[i].name;
        // A name of 0 marks an entry without a texture.
        if (texture != 0) glDeleteTextures(1, &texture);
    }
    std::free(record);
}
