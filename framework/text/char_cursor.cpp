/*
 * Steps through a string's bytes one character at a time, keeping the current character's bytes
 * and kind beside its byte position. A move sets m_position and then calls the virtual Decode,
 * which reloads those fields, so kind and width describe the place where the cursor stands.
 * Forward takes its step from that width, so a new kind of move must also end in Decode. The text
 * is fetched from the string again at each decode.
 */
#include "framework/text/char_cursor.h"

#include "framework/text/ml_string.h"

const char* MlCharCursor::TextAt(int32_t* length) const {
    if (m_string == nullptr) {
        *length = 0;
        return nullptr;
    }
    *length = m_string->Length();
    return m_string->Text();
}

bool MlCharCursor::AtEnd(const char* text, int32_t length) {
    // A zero byte inside the stored length ends the walk too, just as reaching the length does.
    if (text != nullptr && m_position >= 0 && m_position < length && text[m_position] != 0) {
        return false;
    }
    m_char[0] = m_char[1] = m_char[2] = 0;
    m_kind = ML_CHAR_END;
    return true;
}

int MlCharCursor::Decode() {
    int32_t length;
    const char* text = TextAt(&length);
    if (AtEnd(text, length)) return 0;
    m_char[0] = text[m_position];
    m_char[1] = m_char[2] = 0;
    m_kind = ML_CHAR_SINGLE;
    return 1;
}

int MlSjisCursor::Decode() {
    int32_t length;
    const char* text = TextAt(&length);
    if (AtEnd(text, length)) return 0;
    m_char[0] = text[m_position];
    m_char[2] = 0;
    // A lead byte cut off by the end of the text is taken as a single byte,
    // so that no step goes past the terminator.
    if (IsLeadByte(uint8_t(m_char[0])) && m_position + 1 < length && text[m_position + 1] != 0) {
        m_char[1] = text[m_position + 1];
        m_kind = ML_CHAR_DOUBLE;
    } else {
        m_char[1] = 0;
        m_kind = ML_CHAR_SINGLE;
    }
    return 1;
}

int32_t MlCharCursor::GetWidth() const {
    switch (m_kind) {
        case ML_CHAR_SINGLE:
            return 1;
        case ML_CHAR_DOUBLE:
            return 2;
        default:
            return 0;
    }
}

int MlCharCursor::Attach(const MlString* string) {
    m_string = string;
    return Rewind();
}

int MlCharCursor::Rewind() {
    m_position = 0;
    int result = Decode();
    return m_string != nullptr ? result : 0;
}

int MlCharCursor::SeekLast() {
    if (Rewind() == 0) return 0;
    for (;;) {
        // Forward has already moved onto the end when it answers 0, so the last good position is
        // kept here. With characters at 0 and 1 and the end at 3, the cursor goes back to 1.
        int32_t position = m_position;
        if (Forward(1) == 0) {
            m_position = position;
            Decode();
            return 1;
        }
    }
}

int MlCharCursor::Forward(int32_t n) {
    // For n of 0 or less nothing moves, and the answer tells whether the cursor is on a character
    // now.
    int result = m_kind != ML_CHAR_END ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
        if (m_kind == ML_CHAR_END) return 0;
        m_position += GetWidth();
        result = Decode();
    }
    return result;
}

int MlCharCursor::Back(int32_t n) {
    int result = m_kind != ML_CHAR_END ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t p = m_position;
        if (p <= 0) {
            m_position = 0;
            Decode();
            return 0;
        }
        int32_t target = p - 1;
        if (p >= 2) {
            m_position = p - 2;
            if (Decode() != 0 && m_kind == ML_CHAR_DOUBLE) target = p - 2;
        }
        m_position = target;
        result = Decode();
    }
    return result;
}
