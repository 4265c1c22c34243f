// The runtime's default key list and named table, made at start-up and
// deleted at shutdown; null outside that time.
#pragma once

class LckKeyList;
class LckNamedTable;

LckKeyList* LckDefaultKeyList();
void LckSetDefaultKeyList(LckKeyList* list);
LckNamedTable* LckDefaultNamedTable();
void LckSetDefaultNamedTable(LckNamedTable* table);
