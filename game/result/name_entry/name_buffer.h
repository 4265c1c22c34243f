// The three-character name being entered, its cursor (the next position to
// fill) and the full flag (set once the last position was written). The
// name-entry resource holds the one buffer; these are its editing rules.
#pragma once

#include <cstdint>

// The name alphabet: letters, then full stop, underscore, question mark and
// exclamation mark, indexed 0 to 29.
constexpr char NAME_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._?!";
constexpr int32_t NAME_ALPHABET_SIZE = 30;
constexpr int32_t NAME_LENGTH = 3;
constexpr char NAME_BLANK = ' ';

// The alphabet index of a character code, -1 for one outside it.
int32_t NameAlphabetIndex(int32_t code);

struct NameBuffer {
    char chars[NAME_LENGTH];
    int32_t full;
    int32_t cursor;

    // Three blanks, cursor 0, not full.
    void Reset();
    // Writes at the cursor, then advances it (or sets the full flag at the
    // last position); 1.
    int32_t PutLetter(int32_t code);
    // 0 at the last position; otherwise the cursor advances and its
    // position is blanked; 1.
    int32_t AdvanceCursor();
    // 0 at position 0; otherwise clears the full flag (the cursor stays) or
    // moves back one, then blanks the cursor's position; 1.
    int32_t Backspace();
    void SetCursorLast() { cursor = NAME_LENGTH - 1; }
    // Position 0 to 2: 1 (and the character read or written), else 0.
    int32_t GetChar(int32_t position, char* out) const;
    int32_t SetChar(int32_t position, char c);
};
