/*
 * Flattens the elements of a scene's parts into one array of draw records, joined with the image
 * and texture cell each element shows. Resize must come first to make the arrays, and scene and
 * texList must be set before Rebuild, which walks the parts in order. The scene and texture list
 * are borrowed and not deleted here; the three arrays are owned.
 */
#include "graphics/sprite/effect/lck_scene.h"

#include <cstring>
#include <new>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"

LckScene::~LckScene() { Release(); }

void LckScene::Release() {
    delete[] states;
    delete[] items;
    delete[] imageIndices;
    states = nullptr;
    items = nullptr;
    imageIndices = nullptr;
}

// The arrays exist together or not at all, which lets Rebuild test items alone. Old records are
// lost, and imageIndices starts uninitialised, so only its first itemCount entries mean anything
// after a Rebuild.
void LckScene::Resize(int32_t newCapacity) {
    Release();
    capacity = newCapacity;
    if (newCapacity <= 0) return;
    states = new (std::nothrow) HySprImageState[size_t(newCapacity)]();
    items = new (std::nothrow) LckSceneItem[size_t(newCapacity)]();
    imageIndices = new (std::nothrow) int32_t[size_t(newCapacity)];
    if (states == nullptr || items == nullptr || imageIndices == nullptr) {
        Release();
        capacity = 0;
    }
}

int32_t LckScene::Rebuild() {
    if (scene == nullptr || texList == nullptr || items == nullptr) return 0;
    itemCount = 0;
    noRotationInherit = 0;
    noScaleInherit = 0;
    for (int32_t p = 0; p < scene->GetPartCount(); ++p) FillPart(scene->GetPart(p));
    return 1;
}

void LckScene::FillPart(const HySprPart* part) {
    const HySprElementList* elements = part->GetElementList();
    const HySprImageList* images = part->GetImageList();
    const int32_t count = elements->GetCount();
    // itemCount runs on across parts: with capacity 10 and parts of 6 and 8 elements, the second
    // fills items 6 to 9 and its last 4 elements are left out.
    for (int32_t i = 0; i < count && itemCount < capacity; ++i, ++itemCount) {
        const HySprElement* e = elements->GetElement(i);
        const int32_t imageIndex = images->GetIndexById(e->imageId);
        imageIndices[itemCount] = imageIndex;
        LckSceneItem* item = &items[itemCount];
        item->x = e->x;
        item->y = e->y;
        item->scaleX = e->scaleX;
        item->scaleY = e->scaleY;
        item->rotation = e->rotation;
        item->hide = 0;
        const HySprImage* image = images->GetImage(imageIndex);
        if (image != nullptr) {
            std::memcpy(item->tint, image->colour, sizeof item->tint);
            std::memcpy(item->corners, image->corners, sizeof item->corners);
            item->textureIndex = image->textureIndex;
            if (image->textureIndex >= 0 && image->cellIndex >= 0) {
                const HySprTexture* texture = texList->GetTexture(image->textureIndex);
                const float* rect = texture != nullptr ? texture->GetCellRect(image->cellIndex) : nullptr;
                if (rect != nullptr) std::memcpy(item->rect, rect, sizeof item->rect);
            }
        }
        // One element without the bit sets the switch for the whole scene.
        if ((e->flags & 0x02) == 0) noRotationInherit = 1;
        if ((e->flags & 0x04) == 0) noScaleInherit = 1;
    }
}
