// The effect runtime's resource objects that effect scenes make from data
// bank items: each borrows the bank's object (model, texture list, motion,
// camera motion), which stays the bank's.
#pragma once

#include <cstdint>

class LckElement;

// A bank not ready is requested under the label and the job queue run dry;
// the reference stays with the bank. Whether the bank is ready then.
bool AvpLoadBankNow(int32_t bank, const char* label);

// The class tags scenes keep beside their objects.
uint32_t AvpClassTag(int32_t cls);

// The object for item `item` of a ready bank, by class: a model resource
// read from the item's model; a texture resource ("TEX ", 64 x 64) on the
// item's texture list, uploaded first when it is not yet (a missing list
// gets the "No Texture" warning); a motion resource on the item's motion
// (null when it has none); a camera resource set from the item's camera
// record and motion. Null when it cannot be made.
LckElement* AvpMakeBankResource(int32_t cls, int32_t bank, int32_t item);

// Detaches the borrowed bank object from a resource made above and deletes
// the resource.
void AvpDeleteBankResource(LckElement* resource);
