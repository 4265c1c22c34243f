// The runtime's walker over the graphics library's model-library chunk files
// ("QKIF"): finders that hand out the data of wanted chunks, the main-chunk
// tag and the one fix-up.
//
// Every call takes the file's byte count: walks stay inside it (the library's
// walk, graphics/lib/model/qv_model_file.h). A relocating finder fixes the
// file up once (LckChunkRelocate) and then walks it; a file that carries the
// fix-up mark already is walked as it stands. A walk visits at most the chunk
// count and stops at "QEND". A finder answers 1 when it walked the file, 0
// for a wrong magic or a refused file, its outputs then untouched (but those
// it clears first). "first" finders stop at their first match; "last" ones
// keep the last.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the file up (HyChunkFileBegin) unless it carries the mark already: 1
// when the file is fixed up, 0 with the file unchanged when it is refused.
int LckChunkRelocate(void* file, size_t size);

// Relocating finders.
// The last "QKOB" as the object, the last "QKTL" as the texture list.
int LckChunkFindModel(void** object, void** textureList, void* file, size_t size);
// The last of "QKMA", "QKMC", "QKMM", "QKMO".
int LckChunkFindMotion(void** motion, void* file, size_t size);
// The last "QKMM".
int LckChunkFindMorphMotion(void** motion, void* file, size_t size);
// The first "QKMA"; the output is cleared first; nothing at all for a null
// output.
int LckChunkFindMaterialMotion(void** motion, void* file, size_t size);
// The last "QKMT".
int LckChunkFindMaterial(void** material, void* file, size_t size);
// The first "QKQV"; the output is cleared first.
int LckChunkFindNodeNames(void** names, void* file, size_t size);
// The first "QKLI".
int LckChunkFindLight(void** light, void* file, size_t size);
// "QKLI" chunks give the light until the first "QKML", which gives the
// motion and ends the walk.
int LckChunkFindLightAndMotion(void** light, void** motion, void* file, size_t size);
// The first "QKCA".
int LckChunkFindCamera(void** camera, void* file, size_t size);
// "QKCA" chunks give the camera until the first "QKMC", which gives the
// motion and ends the walk.
int LckChunkFindCameraAndMotion(void** camera, void** motion, void* file, size_t size);

// Finders on the file as it stands (no fix-up).
int LckChunkFindMaterialNoReloc(void** material, void* file, size_t size);
int LckChunkFindNodeNamesNoReloc(void** names, void* file, size_t size);

// The main chunk's tag, first character most significant: the only chunk's
// of a one-chunk file, else 'QKOB' when present, else the last chunk's. 0
// for a wrong magic, a chunk count of 0 or less, or a walk that leaves the
// file. The file is not changed.
uint32_t LckChunkMainTag(const void* file, size_t size);
