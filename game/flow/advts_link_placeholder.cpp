/*
 * Keeps a copy of the last non-null record applied and hands it back by value.
 */
#include "game/flow/advts_link_placeholder.h"

namespace {
AdvtsLinkRecord g_partner = {};
}

void AdvtsApplyLinkRecord(const AdvtsLinkRecord* record) {
    if (record != nullptr) g_partner = *record;
}

AdvtsLinkRecord AdvtsPlaceholderLastRecord() { return g_partner; }
