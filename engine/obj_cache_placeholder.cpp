// Placeholder: the shared scene cache's bank-freed hook.
#include "engine/obj_cache_placeholder.h"

void ObjCache_BankFreed(int32_t) {}
