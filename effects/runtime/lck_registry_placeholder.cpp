// Stands in for the effect runtime's named-object table until it is built.
#include "effects/runtime/lck_registry_placeholder.h"

#include <cstring>

namespace {

constexpr int kEntries = 64;
constexpr size_t kNameBytes = 32;

struct Entry {
    char name[kNameBytes];
    void* object;
};
Entry g_table[kEntries];
const uint64_t* g_stateList = nullptr;

Entry* Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (Entry& e : g_table) {
        if (e.object != nullptr && std::strncmp(e.name, name, kNameBytes) == 0) return &e;
    }
    return nullptr;
}

}  // namespace

int32_t LckRegisterNamed(void* object, const char* name, int32_t, int32_t) {
    if (object == nullptr || name == nullptr || std::strlen(name) >= kNameBytes) return 0;
    if (Find(name) != nullptr) return 0;
    for (Entry& e : g_table) {
        if (e.object == nullptr) {
            std::strncpy(e.name, name, kNameBytes);
            e.object = object;
            return 1;
        }
    }
    return 0;
}

int32_t LckRemoveNamed(const char* name) {
    Entry* e = Find(name);
    if (e == nullptr) return 0;
    *e = Entry{};
    return 1;
}

void* LckFindNamed(const char* name) {
    Entry* e = Find(name);
    return e != nullptr ? e->object : nullptr;
}

int32_t LckSetShaderStateList(const uint64_t* masks) {
    if (masks == nullptr) return 0;
    for (int32_t i = 0; i < kLckShaderStateListMax; ++i) {
        if (masks[i] == ~0ull) {
            g_stateList = masks;
            return 1;
        }
    }
    return 0;
}

const uint64_t* LckGetShaderStateList() { return g_stateList; }
