// Placement-file loaders and the loader list.
#include "game/stage/entity/entity_loader.h"

#include "framework/core/debug.h"
#include "framework/file/file_handle.h"
#include "framework/memory/heap.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/placement_file.h"

namespace {

// Blocks allocated with this tag are freed with the same tag, here, in Load and in the destructor.
constexpr uint32_t kEntityLoaderHeapTag = 0x4D584531;  // "MXE1"

// The whole file in a framework-heap block; null after a message.
uint8_t* EntityLoaderRead(const char* directory, const char* name, uint32_t* size) {
    PlFile file(directory, name, 0);
    // An empty file is refused like a missing one, before *size is written.
    if (file.Open() != 1 || file.GetSize() == 0) {
        PlErrorPrintf("[EntityLoader] cannot read \"%s\" in \"%s\"; nothing is placed from it", name,
                      directory);
        return nullptr;
    }
    *size = file.GetSize();
    uint8_t* buffer = static_cast<uint8_t*>(PlHeapAlloc(*size, kEntityLoaderHeapTag));
    // A failed allocation and a failed read share one message; the block is freed here, so the
    // caller has nothing to release.
    if (buffer == nullptr || file.Read(buffer, 0, *size) != 1) {
        PlErrorPrintf("[EntityLoader] cannot read \"%s\" (%u bytes); nothing is placed from it", name, *size);
        if (buffer != nullptr) PlHeapFree(buffer, kEntityLoaderHeapTag);
        return nullptr;
    }
    return buffer;
}

}  // namespace

TEntityLoader* TEntityLoader::Create(MlTask* parent, const char* directory, const char* name) {
    TEntityLoader* loader = Init(parent);
    // With a null directory or name the loader is still returned, but has nothing pending. The
    // strings are copied, so the caller's need not last until Main.
    if (loader != nullptr && directory != nullptr && name != nullptr) {
        loader->m_pending = true;
        loader->m_directory = directory;
        loader->m_name = name;
    }
    return loader;
}

TEntityLoader* TEntityLoader::Init(MlTask* parent) { return new TEntityLoader(parent); }

TEntityLoader::~TEntityLoader() {
    // CreateEntity registered gimmicks with the manager, so its lists are emptied before those
    // objects are deleted.
    GimMgrClear();
    // The entities point into the buffer: they go first.
    DeleteChildren();
    if (m_buffer != nullptr) PlHeapFree(m_buffer, kEntityLoaderHeapTag);
}

void TEntityLoader::Main() {
    if (!m_pending) return;
    // Copies are needed because Load clears both members before it reads its arguments; pointers
    // into the members would lose their text.
    const std::string directory = m_directory, name = m_name;
    Load(directory.c_str(), name.c_str());
}

int TEntityLoader::Load(const char* directory, const char* name) {
    // Cleared before any test, so a file that fails is not tried again at the next Main.
    m_pending = false;
    m_directory.clear();
    m_name.clear();
    // A loader places one file at most; a second call answers 0 without a message.
    if (directory == nullptr || name == nullptr || m_buffer != nullptr) return 0;
    uint32_t size = 0;
    uint8_t* buffer = EntityLoaderRead(directory, name, &size);
    if (buffer == nullptr) return 0;
    uint8_t* root = MxePrepare(buffer, size, name);
    if (root == nullptr) {
        // m_buffer is still null here, so the loader can be given another file.
        PlHeapFree(buffer, kEntityLoaderHeapTag);
        return 0;
    }
    // The members are set before the first entity is made, since GetNodeSized reads the root and
    // payload end from the loader.
    m_buffer = buffer;
    m_payloadEnd = MxePayloadEnd(buffer);
    m_root = root;
    const uint32_t count = MxeEntityCount(root);
    for (uint32_t i = 0; i < count; ++i) CreateEntity(this, root, MxeEntityRecord(root, i));
    return 1;
}

TEntityLoaderList::TEntityLoaderList(MlTask* parent, const char* const* names, int32_t count)
    : ApTask(parent) {
    // Names past the 50th are dropped without a message. A null name still takes a slot, with a
    // loader that has nothing pending.
    for (int32_t i = 0; names != nullptr && i < count && i < ENTITY_LOADER_LIST_SLOTS; ++i)
        m_slots[i] = TEntityLoader::Create(this, ENTITY_LOADER_DIRECTORY, names[i]);
}

TEntityLoaderList* TEntityLoaderList::Create(MlTask* parent, const char* const* names, int32_t count) {
    return new TEntityLoaderList(parent, names, count);
}

TEntityLoader* TEntityLoaderList::LoadNow(const char* directory, const char* name) {
    for (TEntityLoader*& slot : m_slots) {
        if (slot != nullptr) continue;
        slot = TEntityLoader::Init(this);
        // The result is not passed on: after a failed load the slot stays taken and the loader is
        // returned, with a null GetRoot.
        if (slot != nullptr) slot->Load(directory, name);
        return slot;
    }
    return nullptr;
}
