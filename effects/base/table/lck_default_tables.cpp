/*
 * Holds two shared pointers and returns them as stored. Setting one neither deletes nor otherwise
 * touches the object it pointed to before.
 */
#include "effects/base/table/lck_default_tables.h"

namespace {

LckKeyList* g_lckDefaultKeyList = nullptr;
LckNamedTable* g_lckDefaultNamedTable = nullptr;

}  // namespace

LckKeyList* LckDefaultKeyList() { return g_lckDefaultKeyList; }

void LckSetDefaultKeyList(LckKeyList* list) { g_lckDefaultKeyList = list; }

LckNamedTable* LckDefaultNamedTable() { return g_lckDefaultNamedTable; }

void LckSetDefaultNamedTable(LckNamedTable* table) { g_lckDefaultNamedTable = table; }
