// Placeholder for the shared scene cache until it lands.
#pragma once

#include <cstdint>

// The cache's hook for a bank being freed; does nothing.
void ObjCache_BankFreed(int32_t bank);
