/*
 * Pins how the three-character name is edited and which names are accepted. Each buffer test
 * starts from Reset and drives letters, cursor moves and backspace in sequence, so an expected
 * value depends on the calls before it. The check is tested apart from the buffer, on plain
 * strings with a region number.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/result/name_entry/name_buffer.h"
#include "game/result/name_entry/name_check.h"

namespace {

std::string Chars(const NameBuffer& b) { return std::string(b.chars, NAME_LENGTH); }

TEST(NameBuffer, EditingFollowsTheCursorAndTheFullFlag) {
    NameBuffer b;
    b.Reset();
    EXPECT_EQ(Chars(b), "   ");
    for (char c : std::string("ABC")) EXPECT_EQ(b.PutLetter(c), 1);
    EXPECT_EQ(Chars(b), "ABC");
    EXPECT_EQ(b.cursor, 2);
    EXPECT_EQ(b.full, 1);
    // After the third letter backspace removes it and the cursor stays.
    EXPECT_EQ(b.Backspace(), 1);
    EXPECT_EQ(Chars(b), "AB ");
    EXPECT_EQ(b.cursor, 2);
    EXPECT_EQ(b.full, 0);
    // The full flag is now clear, so this backspace steps back before it deletes: the cursor goes
    // from 2 to 1 and the B there becomes blank.
    EXPECT_EQ(b.Backspace(), 1);
    EXPECT_EQ(Chars(b), "A  ");
    EXPECT_EQ(b.cursor, 1);
    EXPECT_EQ(b.AdvanceCursor(), 1);
    EXPECT_EQ(b.cursor, 2);
    // A letter landing on the last position sets the full flag, even though the middle is still
    // blank.
    EXPECT_EQ(b.PutLetter('B'), 1);
    EXPECT_EQ(Chars(b), "A B");
    EXPECT_EQ(b.full, 1);
}

TEST(NameBuffer, MovesPastEitherEndAreRefused) {
    NameBuffer b;
    b.Reset();
    b.SetChar(0, 'Q');
    // SetChar left the cursor at 0, so there is nothing to step back to and the Q under the cursor
    // survives.
    EXPECT_EQ(b.Backspace(), 0);
    EXPECT_EQ(Chars(b), "Q  ");
    EXPECT_EQ(b.cursor, 0);
    b.SetCursorLast();
    b.SetChar(2, 'Z');
    EXPECT_EQ(b.AdvanceCursor(), 0);
    EXPECT_EQ(b.cursor, 2);
    EXPECT_EQ(Chars(b), "Q Z");
    char c = 0;
    EXPECT_EQ(b.GetChar(3, &c), 0);
    EXPECT_EQ(b.SetChar(-1, 'A'), 0);
    EXPECT_EQ(b.GetChar(2, &c), 1);
    EXPECT_EQ(c, 'Z');
}

TEST(NameBuffer, AlphabetIndices) {
    EXPECT_EQ(NameAlphabetIndex('A'), 0);
    EXPECT_EQ(NameAlphabetIndex('Z'), 25);
    EXPECT_EQ(NameAlphabetIndex('.'), 26);
    EXPECT_EQ(NameAlphabetIndex('!'), 29);
    EXPECT_EQ(NameAlphabetIndex(' '), -1);
    EXPECT_EQ(NameAlphabetIndex(0), -1);
}

// 1 means accepted. Region 0 is held to the home words, regions 1 and 2 to the overseas ones.
TEST(NameCheck, WordsPairsAndSplitPairs) {
    struct Case {
        const char* name;
        int32_t region;
        int32_t expected;
    };
    const Case cases[] = {
        {"ABC", 0, 1},
        {"ASS", 0, 1},  // an overseas word only
        {"ASS", 1, 0},
        {"ASS", 2, 0},
        {"BKA", 0, 0},  // a home word only
        {"BKA", 1, 1},
        {"K K", 0, 0},  // words with a blank middle
        {"A S", 2, 0},
        {"FUA", 0, 0},  // pair at 0-1
        {"AFU", 1, 0},  // pair at 1-2
        {"FAU", 0, 1},  // split by a letter
        {"F U", 0, 0},  // split by a separator
        {"F.U", 0, 0},
        {"F_U", 1, 0},
        {"F!U", 0, 0},
        {"F?U", 0, 0},
        {"S.X", 0, 0},
        {"K_Z", 1, 0},
        {"   ", 0, 1},  // the commit turns a blank name into the default
        {"bka", 0, 1},  // compared exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameCheckForRegion(c.name, c.region), c.expected) << c.name << " region " << c.region;
    }
    // A null name is refused, whereas the blank name above is accepted.
    EXPECT_EQ(NameCheckForRegion(nullptr, 0), 0);
}

}  // namespace
