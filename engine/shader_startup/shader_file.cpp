/*
 * Reads a shader source whole into zero-terminated heap text, which the caller gives back through
 * ShaderFile_Free; a missing, empty or unreadable file yields an empty string, not null.
 */
#include "engine/shader_startup/shader_file.h"

#include <cstring>

#include "framework/file/std_file.h"
#include "framework/memory/heap.h"

ShaderFileText ShaderFile_Read(const char* name) {
    ShaderFileText out;
    PlStdFile file("shader+", name);
    if (file.Open() == 1 && file.GetSize() > 0) out.size = file.GetSize();
    out.text = static_cast<char*>(PlHeapAlloc(uint32_t(out.size) + 1, 0));
    if (out.text == nullptr) {
        out.size = 0;
    } else {
        std::memset(out.text, 0, size_t(out.size) + 1);
        if (out.size > 0 && file.Read(out.text, 0, uint32_t(out.size)) != 1) {
            // A failed read may leave partial text, so it is cut to the empty string.
            out.text[0] = 0;
            out.size = 0;
        }
    }
    file.Close();
    return out;
}

void ShaderFile_Free(ShaderFileText* file) {
    if (file->text != nullptr) PlHeapFree(file->text, 0);
    file->text = nullptr;
    file->size = 0;
}
