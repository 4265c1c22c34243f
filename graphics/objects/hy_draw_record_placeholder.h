// Stands in for the object instances' draw records until they are built: an
// object packet's user data has no model yet, so its depth is 0.
#pragma once

// The bounding sphere (centre x, y, z, radius) of the model that an object
// packet's draw record names; false when there is none (always here).
bool HyDrawRecordModelSphere(const void* drawRecord, float sphere[4]);
