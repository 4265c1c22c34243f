// The key list (tag "SBMB"): objects published under 32-bit keys with a
// value, in insertion order. The runtime's default list serves the global
// forms.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

class LckKeyList : public LckHeapObject {
public:
    LckKeyList();
    ~LckKeyList() override;
    LckKeyList(const LckKeyList&) = delete;
    LckKeyList& operator=(const LckKeyList&) = delete;

    // 1 when appended; 0 when the object is null, the key is listed or no
    // node could be had.
    int32_t Add(void* object, uint32_t key, int32_t value);
    // 1 when the key's node was removed.
    int32_t Remove(uint32_t key);
    // The key's object and its value into outValue (when given); null when
    // the key is not listed, outValue untouched then.
    void* Find(uint32_t key, int32_t* outValue) const;
    int32_t GetCount() const { return m_count; }

private:
    struct Node {
        Node* previous;
        Node* next;
        void* object;
        uint32_t key;
        int32_t value;
    };
    Node* FindNode(uint32_t key) const;

    Node* m_first = nullptr;
    int32_t m_count = 0;
};

// On the runtime's default list: 0 / null without one.
int32_t LckAddResource(void* object, uint32_t key, int32_t value);
int32_t LckRemoveResource(uint32_t key);
void* LckFindResource(uint32_t key, int32_t* outValue);
