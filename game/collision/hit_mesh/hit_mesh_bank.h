// Hit data kept as the payload of a raw data-bank item.
#pragma once

#include <cstdint>

namespace HitMesh {

// The payload of item (bank, item) and its size; false when the item or its
// payload is missing.
bool BankPayload(int32_t bank, int32_t item, void** data, uint32_t* size);

}  // namespace HitMesh
