// Placement-file loaders: a loader reads one placement file whole into a
// buffer of its own, checks and relocates it and creates one object per
// entity through the entity factory; the objects are its children. The
// loader list holds the loaders of a scene.
#pragma once

#include <cstdint>
#include <string>

#include "framework/task/task.h"

// The directory placement files are read from.
inline constexpr const char* ENTITY_LOADER_DIRECTORY = "fsys+MxTestData";
inline constexpr int32_t ENTITY_LOADER_LIST_SLOTS = 50;

class TEntityLoader : public ApTask {
public:
    // A loader with a pending file, loaded by its first Main; null when the
    // allocation fails.
    static TEntityLoader* Create(MlTask* parent, const char* directory, const char* name);
    // A loader with nothing pending.
    static TEntityLoader* Init(MlTask* parent);
    explicit TEntityLoader(MlTask* parent) : ApTask(parent) {}
    // Empties the gimmick manager's lists, deletes its entities, then frees
    // the buffer.
    ~TEntityLoader() override;

    // Loads a pending file.
    void Main() override;
    // Loads the file now and creates its entities, then clears the pending
    // file. 1 when the file was placed; 0 after one message for a missing
    // or refused file (nothing is created).
    int Load(const char* directory, const char* name);

    // The entity factory: one object under the loader chosen by the
    // record's class name (exact match); an unknown name prints a message
    // and creates nothing. Answers the object (null for none).
    static ApTask* CreateEntity(TEntityLoader* loader, const uint8_t* root, const uint8_t* record);

    bool HasPending() const { return m_pending; }
    const uint8_t* GetRoot() const { return m_root; }
    const uint8_t* GetBuffer() const { return m_buffer; }
    // The end of the placed file's payload (null before a file is placed).
    const uint8_t* GetPayloadEnd() const { return m_payloadEnd; }

private:
    bool m_pending = false;
    std::string m_directory;
    std::string m_name;
    uint8_t* m_buffer = nullptr;  // framework heap
    const uint8_t* m_payloadEnd = nullptr;
    uint8_t* m_root = nullptr;
};

class TEntityLoaderList : public ApTask {
public:
    // One loader per name, from ENTITY_LOADER_DIRECTORY, into slots
    // 0..count-1 (at most 50); each loads in its first Main.
    TEntityLoaderList(MlTask* parent, const char* const* names, int32_t count);
    static TEntityLoaderList* Create(MlTask* parent, const char* const* names, int32_t count);

    // An empty loader in the first free slot that loads the file at once;
    // null with all 50 slots taken (or when the allocation fails).
    TEntityLoader* LoadNow(const char* directory, const char* name);
    TEntityLoader* GetSlot(int32_t i) const {
        return i >= 0 && i < ENTITY_LOADER_LIST_SLOTS ? m_slots[i] : nullptr;
    }

private:
    TEntityLoader* m_slots[ENTITY_LOADER_LIST_SLOTS] = {};
};
