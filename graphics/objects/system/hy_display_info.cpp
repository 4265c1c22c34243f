// Get and set operations on the display information block.
#include "graphics/objects/system/hy_system.h"

// These operations read and write the stored block directly, so setting a size or rate here
// resizes no window and changes no mode. HySystemInit fills the block anew from the set-up record,
// which discards values set earlier.
float HyGetScreenWidth() { return HyGetDisplayInfo()->screenWidth; }
float HyGetScreenHeight() { return HyGetDisplayInfo()->screenHeight; }
void HySetScreenWidth(float width) { HyGetDisplayInfo()->screenWidth = width; }
void HySetScreenHeight(float height) { HyGetDisplayInfo()->screenHeight = height; }
float HyGetRefreshRate() { return HyGetDisplayInfo()->refreshRate; }
void HySetRefreshRate(float rate) { HyGetDisplayInfo()->refreshRate = rate; }
int32_t HyGetModeWord() { return HyGetDisplayInfo()->modeWord; }
void HySetModeWord(int32_t word) { HyGetDisplayInfo()->modeWord = word; }
void* HyGetUserPointer() { return HyGetDisplayInfo()->userPointer; }
void HySetUserPointer(void* pointer) { HyGetDisplayInfo()->userPointer = pointer; }
float HyGetUserValue() { return HyGetDisplayInfo()->userValue; }
void HySetUserValue(float value) { HyGetDisplayInfo()->userValue = value; }
void HySetDisplayFlag(int32_t flag) { HyGetDisplayInfo()->displayFlag = flag; }

void HyToggleDisplayFlag() {
    HyDisplayInfo* info = HyGetDisplayInfo();
    // Any non-zero flag counts as on: 5 becomes 0, and the next toggle gives 1.
    info->displayFlag = info->displayFlag != 0 ? 0 : 1;
}

// The count was capped at HY_MAX_UNIFORMS when the block was filled.
uint32_t HyGetUniformCount() { return HyGetDisplayInfo()->uniformCount; }
