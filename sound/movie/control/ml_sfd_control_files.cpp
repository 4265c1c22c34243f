// The control object's life, its file list and the header analysis of the
// first file.
#include <cstring>

#include "framework/file/adx_partition.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "sound/movie/ml_sfd_analyze.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/ml_sfd_system.h"

namespace {

// A framework-heap copy of the text, or null.
char* CopyText(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(length + 1), 0));
    // The extra byte carries the terminating null along with the text.
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

// The framework heap reports a null block as an illegal free.
void FreeText(char* text) {
    if (text != nullptr) PlHeapFree(text, 0);
}

// Also serves a half-built entry, whose unset texts are null. The partition and the memory data
// are not freed: they stay the caller's.
void FreeEntry(MlSfdFileEntry* e) {
    FreeText(e->directory);
    FreeText(e->name);
    FreeText(e->path);
    PlHeapFree(e, 0);
}

MlSfdFileEntry* NewEntry(int32_t kind) {
    auto* e = static_cast<MlSfdFileEntry*>(PlHeapAlloc(uint32_t(sizeof(MlSfdFileEntry)), 0));
    if (e == nullptr) return nullptr;
    // The zero fill is what lets FreeEntry run at any stage and what ends the list at a newly
    // appended entry.
    std::memset(static_cast<void*>(e), 0, sizeof(*e));
    e->kind = kind;
    return e;
}

}  // namespace

MlSfdControl::MlSfdControl() { m_tag = MLSFD_TAG_CONTROL; }

// The work part is gone by now: the most derived class freed the decoder
// work while it lived (ReleaseHandle).
MlSfdControl::~MlSfdControl() {
    DeleteAnalyzer();
    // The sound is detached before the handle it belongs to is destroyed, and the sound work is
    // freed only after both.
    if (m_handle != nullptr) {
        DetachSound();
        DestroyHandle();
    }
    if (m_soundWork != nullptr) PlHeapFree(m_soundWork, 0);
    while (m_files != nullptr) {
        MlSfdFileEntry* next = m_files->next;
        FreeEntry(m_files);
        m_files = next;
    }
}

// A running analysis is not a reason to refuse: files may still be added then, because Append
// leaves the first entry, the one being analysed, in place.
bool MlSfdControl::Refuses() const {
    return IsError() || (m_status & MLSFD_CONTROL_STARTED) != 0;
}

void MlSfdControl::Append(MlSfdFileEntry* entry) {
    // Following the address of the link makes an empty list no special case. Adding at the tail
    // keeps the order of the calls.
    MlSfdFileEntry** link = &m_files;
    while (*link != nullptr) link = &(*link)->next;
    *link = entry;
}

int MlSfdControl::FileCount() const {
    int count = 0;
    for (const MlSfdFileEntry* e = m_files; e != nullptr; e = e->next) count++;
    return count;
}

int MlSfdControl::AddFile(const char* directory, const char* name) {
    if (Refuses() || name == nullptr) return 0;
    MlSfdFileEntry* e = NewEntry(MLSFD_FILE_NAME);
    if (e == nullptr) return 0;
    e->directory = CopyText(directory != nullptr ? directory : "");
    e->name = CopyText(name);
    // The path is resolved only when both copies exist. A failure here sets the error bit, so
    // later additions are refused, whereas a failed entry allocation above just returns 0.
    if (e->directory == nullptr || e->name == nullptr ||
        PlFileServerResolvePath(&e->path, e->directory, e->name) < 0 || e->path == nullptr) {
        FreeEntry(e);
        SetError();
        return 0;
    }
    Append(e);
    return 1;
}

int MlSfdControl::AddAfs(PlAdxPartition* partition, int32_t fileId) {
    if (Refuses() || partition == nullptr) return 0;
    MlSfdFileEntry* e = NewEntry(MLSFD_FILE_AFS);
    if (e == nullptr) return 0;
    e->partition = partition;
    e->fileId = fileId;
    Append(e);
    return 1;
}

int MlSfdControl::AddMemory(void* data, uint32_t size) {
    if (Refuses() || data == nullptr || size == 0) return 0;
    MlSfdFileEntry* e = NewEntry(MLSFD_FILE_MEMORY);
    if (e == nullptr) return 0;
    e->data = data;
    e->size = size;
    Append(e);
    return 1;
}

int32_t MlSfdControl::GetAnalyzeBufferSize() const {
    if (m_files == nullptr) return -1;
    // A memory entry already has its data at hand, so it needs no header buffer.
    if (m_files->kind == MLSFD_FILE_MEMORY) return 0;
    return int32_t(MlSfdAnalyze::GetHeaderSize());
}

int MlSfdControl::CreateAnalyzer() {
    // One analyzer at a time: while one exists, even a finished one, this returns 0 and the
    // Prepare methods fail with it.
    if (Refuses() || (m_status & MLSFD_CONTROL_BUSY) != 0 || m_analyzer != nullptr ||
        m_files == nullptr) {
        return 0;
    }
    const MlSfdFileEntry* f = m_files;
    if (f->kind == MLSFD_FILE_NAME) m_analyzer = new MlSfdAnalyze(f->directory, f->name);
    else if (f->kind == MLSFD_FILE_AFS) m_analyzer = new MlSfdAnalyze(f->partition, f->fileId);
    else m_analyzer = new MlSfdAnalyze(f->data, f->size);
    // SetKeyCode itself does not call the analyzer, so the text should be set before the Prepare
    // call.
    m_analyzer->SetKeyCode(m_keyCode);
    if (m_analyzer->IsFailed()) {
        DeleteAnalyzer();
        return 0;
    }
    return 1;
}

void MlSfdControl::DeleteAnalyzer() {
    delete m_analyzer;
    // Nulled so that Server skips it and CreateAnalyzer can build a new one.
    m_analyzer = nullptr;
}

bool MlSfdControl::AnalyzerReady() const {
    return (m_analyzer->GetFlags() & MLSFD_ANALYZE_READY) != 0;
}

// Starts the prepared analyzer: busy on success, else the analyzer is gone.
int MlSfdControl::StartAnalyzer(int prepared) {
    // Any result other than 1, from the preparation or from Start, drops the analyzer, which
    // leaves the way free for another Prepare call. The busy bit set here is cleared by Server
    // once a result is there.
    if (prepared == 1 && m_analyzer->Start() == 1) {
        m_status |= MLSFD_CONTROL_BUSY;
        return 1;
    }
    DeleteAnalyzer();
    return 0;
}

int MlSfdControl::PrepareSystem() {
    if (CreateAnalyzer() == 0) return 0;
    // An analyzer that is ready from its creation skips the preparation and goes straight to
    // Start; the heap and buffer variants do the same and then leave their argument unused.
    return StartAnalyzer(AnalyzerReady() ? 1 : m_analyzer->PrepareSystem());
}

int MlSfdControl::PrepareHeap(PlHeap* heap) {
    if (CreateAnalyzer() == 0) return 0;
    return StartAnalyzer(AnalyzerReady() ? 1 : m_analyzer->PrepareHeap(heap));
}

int MlSfdControl::PrepareBuffer(void* buffer) {
    if (CreateAnalyzer() == 0) return 0;
    return StartAnalyzer(AnalyzerReady() ? 1 : m_analyzer->PrepareBuffer(buffer));
}

void MlSfdControl::SetKeyCode(const char* text) {
    // Clearing all 33 bytes and copying at most 32 keeps the last byte null, so a text of 40
    // characters is cut to its first 32 and still terminated.
    std::memset(m_keyCode, 0, sizeof(m_keyCode));
    if (text != nullptr) std::strncpy(m_keyCode, text, sizeof(m_keyCode) - 1);
}
