// The Buffer module: starts and stops the effect runtime's memory and
// registries, and makes the extra textures and GLSL programs that effect
// shaders use, described in "buffer.ini" in the working directory and
// registered in the runtime's resource table under their ids (value: the
// section kind, 1 to 3 a texture list, 4 a program).
#pragma once

#include <cstdint>

class LckRendererRegistry;
struct QvTexList;

namespace Buffer {

// The shader directory "../fs/shader/"; the runtime heap on a 32 MiB area
// (unless the runtime runs already); the resource-type and renderer
// registries (render queue 4096) with the runtime's own types, the "DBLK"
// data-block loader and node kind 4; then "buffer.ini" read at the virtual
// layout size, and "bufferini <w>, <h>" logged. 1.
int32_t Init();
// Frees every resource the module added, deletes both registries, removes the
// runtime's registrations and, when Init started the runtime, ends it and
// frees its area. 1.
int32_t Release();

// Reads a "buffer.ini" file; "%" sizes scale (w2, h2), "&" sizes (w1, h1).
// A file that cannot be opened is logged and nothing is made.
void LoadIni(const char* fileName, int32_t w1, int32_t h1, int32_t w2, int32_t h2);

// A texture list of one RGBA texture of that size, no data, linear filters,
// anisotropy 1.0 ("Buffer::Create Texture" logged); null for a size below 1.
QvTexList* CreateTexture(int32_t width, int32_t height);
// Deletes every GL texture of the list and frees it; null is accepted.
void FreeTexture(QvTexList* record);
// The program linked from two files of the runtime's shader directory, or 0
// (logged): a name that is empty, absolute or holds "/" or "..", a missing
// file, a failed compile or link. No GL object is left behind on failure.
uint32_t CreateShader(const char* vertexName, const char* fragmentName);
void DeleteProgram(uint32_t program);
// Replaces the line by the text between its first two double quotes: 1; 0
// with the line unchanged when it holds fewer than two.
int32_t ExtractQuoted(char* line);
// Frees every resource the module added to the resource table and takes it
// out of the table, whatever its id.
void ReleaseSlots();
// The renderer registry Init made, or null.
LckRendererRegistry* GetRendererRegistry();

}  // namespace Buffer
