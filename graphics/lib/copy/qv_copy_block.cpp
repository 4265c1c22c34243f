/*
 * Hands out space in a copy from one cursor and keeps its address words, shared records and GL
 * buffers in step with it. Take moves the cursor, and the copy functions build on it. A failure
 * sticks: writing stops while counting goes on, until Result undoes the pass and answers 0.
 */
#include "graphics/lib/copy/qv_copy_block.h"

#include <GL/gl.h>

#include <cstring>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"
#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

// A multiple of 4 below 2^32, so an accepted total fits the 32-bit result.
constexpr uint64_t kMaxBytes = 0xFFFFFFF0u;

}  // namespace

uint8_t* QvCopyBlock::Take(uint64_t bytes) {
    // The cursor moves before any test, so passes that write nothing count too: 5 bytes at offset
    // 8 leave it at 16.
    const uint64_t at = m_used;
    m_used += (bytes + 3) & ~uint64_t(3);
    if (m_used > kMaxBytes && !m_failed) {
        PlErrorPrintf("qvModelCopy: a copy of more than 4 GiB");
        m_failed = true;
    }
    if (!Writing()) return nullptr;
    m_written = m_used;
    return m_base + at;
}

uint8_t* QvCopyBlock::CopyBytes(const void* src, uint64_t bytes) {
    uint8_t* at = Take(bytes);
    if (at != nullptr && bytes > 0) {
        std::memcpy(at, src, bytes);
        if (bytes % 4) std::memset(at + bytes, 0, 4 - bytes % 4);
    }
    return at;
}

uint8_t* QvCopyBlock::CopyRecord(const void* src, uint32_t bytes, const uint16_t* wordOffsets,
                                 int wordCount) {
    uint8_t* at = CopyBytes(src, bytes);
    if (at == nullptr) return nullptr;
    const auto* s = static_cast<const uint8_t*>(src);
    for (int i = 0; i < wordCount; ++i) {
        Relink(reinterpret_cast<uint32_t*>(at + wordOffsets[i]),
               reinterpret_cast<const uint32_t*>(s + wordOffsets[i]));
    }
    return at;
}

void QvCopyBlock::Link(uint32_t* word, const void* target) {
    if (word == nullptr || !Writing()) return;
    if (!PlAddrWordSet(word, target)) m_failed = true;
}

void QvCopyBlock::Relink(uint32_t* word, const uint32_t* srcWord) {
    Link(word, PlAddrWordTarget(srcWord));
}

bool QvCopyBlock::Shared(const void* src, uint32_t bytes, uint8_t** copy) const {
    const auto it = m_shared.find({src, bytes});
    if (it == m_shared.end()) return false;
    *copy = Writing() ? m_base + it->second : nullptr;
    return true;
}

void QvCopyBlock::Remember(const void* src, uint32_t bytes) {
    // Stores the cursor as an offset, which works without a block; a Take between this call and
    // the copy would make it point at the wrong record.
    m_shared.emplace(std::make_pair(src, bytes), m_used);
}

void QvCopyBlock::Abandon() {
    if (qvgl::glDeleteBuffers != nullptr && !m_buffers.empty()) {
        qvgl::glDeleteBuffers(GLsizei(m_buffers.size()), m_buffers.data());
    }
    m_buffers.clear();
    // Clears up to m_written, as m_used may have counted on past the block after the failure.
    if (m_base != nullptr) std::memset(m_base, 0, m_written);
}

uint32_t QvCopyBlock::Result() {
    if (!m_failed) return uint32_t(m_used);
    Abandon();
    return 0;
}
