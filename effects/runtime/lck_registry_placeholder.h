// Stands in for the effect runtime's named-object table until it is built:
// objects registered under a name, removed and looked up by it; and the
// render-state list for which it prepares standard-shader variants.
#pragma once

#include <cstdint>

// Registers object under name (flags and datum unused here); 1, or 0 for a
// null object or name, a name already registered, or a full table.
int32_t LckRegisterNamed(void* object, const char* name, int32_t flags, int32_t datum);
// Removes the name's entry; 1 when there was one.
int32_t LckRemoveNamed(const char* name);
// The object registered under name, or null.
void* LckFindNamed(const char* name);

// Render-state masks (low half render-mode word, high half option word)
// ending with all ones. Kept (not copied) and answered 1 when the closing
// mask lies within the first 512 entries; otherwise 0, the last list kept.
inline constexpr int32_t kLckShaderStateListMax = 512;
int32_t LckSetShaderStateList(const uint64_t* masks);
const uint64_t* LckGetShaderStateList();
