// Character cursors over an MlString: the base cursor takes every byte as one
// character; the Shift-JIS cursor steps over double-byte characters whole.
// A cursor points at the caller's handle, which must outlive it.
#pragma once

#include <cstdint>

class MlString;

enum : int32_t {
    ML_CHAR_SINGLE = 0,  // single-byte character
    ML_CHAR_DOUBLE = 1,  // double-byte character
    ML_CHAR_END = 2,     // end of text
};

class MlCharCursor {
public:
    MlCharCursor() = default;
    explicit MlCharCursor(const MlString* string) { Attach(string); }
    virtual ~MlCharCursor() = default;
    MlCharCursor(const MlCharCursor&) = default;
    MlCharCursor& operator=(const MlCharCursor&) = default;

    // Decodes the character at the position: 1 for a character, 0 at the end.
    virtual int Decode();

    // Walks the given string from its start; answers Rewind's result.
    int Attach(const MlString* string);
    // Position 0 and decode; 0 without a string.
    int Rewind();
    // To the first byte of the last character; 0 for an empty text.
    int SeekLast();
    // n characters forward; 0 once the end of the text is reached.
    int Forward(int32_t n);
    // n characters back; 0 when a step is asked for at position 0.
    int Back(int32_t n);

    const MlString* GetString() const { return m_string; }
    int32_t GetPosition() const { return m_position; }
    // The current character's bytes and a zero byte.
    const char* GetChar() const { return m_char; }
    int32_t GetKind() const { return m_kind; }
    // Bytes of the current character (0 at the end).
    int32_t GetWidth() const;

protected:
    // Text and length of the string; null and 0 without one.
    const char* TextAt(int32_t* length) const;
    // Sets the end state and answers 0 when the position holds no character.
    bool AtEnd(const char* text, int32_t length);

    const MlString* m_string = nullptr;
    int32_t m_position = 0;
    char m_char[3] = {0, 0, 0};
    int32_t m_kind = ML_CHAR_END;
};

class MlSjisCursor : public MlCharCursor {
public:
    MlSjisCursor() = default;
    explicit MlSjisCursor(const MlString* string) { Attach(string); }

    // A byte 0x81-0x9F or 0xE0-0xFC leads a double-byte character.
    int Decode() override;

    static bool IsLeadByte(uint8_t byte) {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
};
