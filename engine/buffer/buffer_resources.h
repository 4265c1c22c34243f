// The resources the Buffer module added to the effect runtime's resource
// table, kept so that the release frees each one whatever its id.
#pragma once

#include <cstdint>

using BufferResourceDestroy = void (*)(void* object, int32_t kind);

// Adds the object to the resource table under (id, kind) and keeps it: 1; 0
// with nothing added when the table refuses it or no record could be had.
int32_t BufferResources_Add(uint32_t id, int32_t kind, void* object);
// Every kept object leaves the table (when the table still holds it under
// its id) and is destroyed; the list is emptied.
void BufferResources_ReleaseAll(BufferResourceDestroy destroy);
