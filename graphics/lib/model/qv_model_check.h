// The model checker behind qvModelCheck: one pass over a relocated model,
// each record range-checked before it is read.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/model/qv_object.h"

class QvModelChecker {
public:
    QvModelChecker(const void* begin, const void* end, const char* who)
        : m_begin(reinterpret_cast<uintptr_t>(begin)),
          m_end(reinterpret_cast<uintptr_t>(end)),
          m_who(who) {}

    bool Check(const QvObject* m);

private:
    // What a mesh needs to know about the buffer and list it pairs.
    enum Form { kNone, kArrays, kTable };
    struct BufferInfo {
        Form form = kNone;
        int32_t vertexCount = 0;
        bool bones = false;
        uint32_t columnKind[4] = {};
        int32_t columnCount[4] = {};
    };
    struct ListInfo {
        Form form = kNone;
        int64_t maxIndex = -1;      // array form
        int32_t tupleSize = 0;      // table form
        int32_t maxTuple[4] = {-1, -1, -1, -1};
    };

    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The target of an address word when [target, target + bytes) lies in
    // the range and the target is aligned; null bytes need no target.
    const uint8_t* Bytes(const uint32_t* word, uint64_t bytes, uint32_t align, bool* ok);
    // A reference that may be null, else as Bytes.
    bool Optional(const uint32_t* word, uint64_t bytes, uint32_t align);
    template <class T>
    const T* Array(const uint32_t* word, uint64_t count, bool* ok) {
        return reinterpret_cast<const T*>(Bytes(word, count * sizeof(T), alignof(T), ok));
    }

    bool CheckMaterials(const QvObject* m);
    bool CheckMaterial(int i, const QvListEntry* e);
    bool CheckTextures(int i, const uint8_t* entries, int32_t count, bool secondKind);
    bool CheckBuffers(const QvObject* m);
    bool CheckArrays(int i, const QvVertexBuffer* vb, const QvObject* m, BufferInfo* info);
    bool CheckAttrib(int i, const QvVertexBuffer* vb, const QvVertexAttrib* a, bool oneBlock);
    bool CheckBoneIndices(int i, const QvVertexBuffer* vb, const QvVertexAttrib* a);
    bool CheckTable(int i, const QvVertexTable* t, int32_t slots, BufferInfo* info);
    bool CheckLists(const QvObject* m);
    bool CheckPrimList(int i, const QvPrimList* p, ListInfo* info);
    bool CheckTuples(int i, const uint32_t* word, uint64_t tuples, int32_t tupleSize,
                     ListInfo* info);
    bool CheckTupleList(int i, uint32_t kind, const uint8_t* record, ListInfo* info);
    bool CheckNodes(const QvObject* m);
    bool CheckGroups(const QvObject* m);
    bool CheckMesh(int g, int k, uint32_t groupFlags, const QvMesh* mesh, const QvObject* m);

    uintptr_t m_begin, m_end;
    const char* m_who;
    std::vector<BufferInfo> m_buffers;
    std::vector<ListInfo> m_lists;
};
