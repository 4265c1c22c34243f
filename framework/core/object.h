// Root of the framework's classes: a four-character tag that tells at a glance
// whether an object is alive, dead or of which kind, and a status word.
#pragma once

#include <cstdint>

// Four characters in memory order as one 32-bit word.
constexpr uint32_t PlMakeTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

enum : uint32_t {
    PL_STATUS_FAILED = 0x40000000,      // construction failed
    PL_STATUS_HEAP_VALID = 0x20000000,  // heap built on a valid area
};

class PlObject {
public:
    PlObject() = default;
    virtual ~PlObject() { m_tag = PlMakeTag("DEAD"); }
    PlObject(const PlObject&) = delete;
    PlObject& operator=(const PlObject&) = delete;

    uint32_t GetTag() const { return m_tag; }
    uint32_t GetStatus() const { return m_status; }
    bool IsFailed() const { return (m_status & PL_STATUS_FAILED) != 0; }

protected:
    uint32_t m_tag = PlMakeTag("BASE");
    uint32_t m_status = 0;
    uint32_t m_reserved[2] = {0, 0};
};
