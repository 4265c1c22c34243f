// 2-D animation items of data banks: a scene or texture list made from an
// item's data block, and a texture item as a texture object. Each answers
// null when the bank is not loaded, the number is outside it or the item
// holds no data.
#pragma once

#include <cstdint>

class CSprTexList;
class HySprScene;
class HyTexture;

// A new scene (the caller deletes it).
HySprScene* SprNewSceneFromBank(int32_t bank, int32_t item);
// A new texture list, its texture object still unset (the caller deletes it).
CSprTexList* SprNewTexListFromBank(int32_t bank, int32_t item);
// The bank's texture object (not owned).
HyTexture* SprTextureFromBank(int32_t bank, int32_t item);
