/*
 * Edits the fixed three-character name in place, without a terminator. The cursor stays within 0
 * to 2, so the full flag alone tells a written last position from one still to be filled.
 */
#include "game/result/name_entry/name_buffer.h"

int32_t NameAlphabetIndex(int32_t code) {
    for (int32_t i = 0; i < NAME_ALPHABET_SIZE; ++i) {
        if (NAME_ALPHABET[i] == code) return i;
    }
    return -1;
}

void NameBuffer::Reset() {
    for (char& c : chars) c = NAME_BLANK;
    full = 0;
    cursor = 0;
}

int32_t NameBuffer::PutLetter(int32_t code) {
    chars[cursor] = char(code);
    if (cursor + 1 < NAME_LENGTH) {
        ++cursor;
    } else {
        full = 1;
    }
    return 1;
}

int32_t NameBuffer::AdvanceCursor() {
    if (cursor >= NAME_LENGTH - 1) return 0;
    ++cursor;
    chars[cursor] = NAME_BLANK;
    return 1;
}

int32_t NameBuffer::Backspace() {
    if (cursor <= 0) return 0;
    // After three letters the cursor is 2 and full is set: the first call blanks position 2, the
    // next moves to 1 and blanks that.
    if (full != 0) {
        full = 0;
    } else {
        --cursor;
    }
    chars[cursor] = NAME_BLANK;
    return 1;
}

int32_t NameBuffer::GetChar(int32_t position, char* out) const {
    if (position < 0 || position >= NAME_LENGTH || out == nullptr) return 0;
    *out = chars[position];
    return 1;
}

int32_t NameBuffer::SetChar(int32_t position, char c) {
    if (position < 0 || position >= NAME_LENGTH) return 0;
    chars[position] = c;
    return 1;
}
