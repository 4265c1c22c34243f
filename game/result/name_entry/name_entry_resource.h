// The name-entry screen's shared resource: it loads the screen's bank, builds
// the sprites several elements draw (30 letters, 10 digits, the separator,
// 6 stage grades), holds the name buffer and the finished game's result
// values and owns the count-up sound's voice. One instance at a time, reached
// through the operations below, which answer 0 and do nothing until it is
// ready.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/result/name_entry/name_buffer.h"
#include "game/result/name_entry/name_entry_info.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;
struct QvMatrix;

namespace NameEntry {

constexpr int32_t kSpriteOrder = 3200;
// Position of a game that does not rank.
constexpr int32_t kNotRanked = 256;

class TResource : public ApTask {
public:
    enum : int32_t { STATE_LOADING = 1, STATE_BUILDING = 2, STATE_READY = 3, STATE_FAILED = 4 };
    enum : int32_t { LETTERS = 30, DIGITS = 10, HANDLES = 47 };

    TResource(MlTask* parent, const SInfoSpr* info);
    ~TResource() override;
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    void Main() override;

    int32_t GetState() const { return m_state; }
    const SInfoSpr* GetInfo() const { return m_info; }
    CSprTexList* GetTexList() const { return m_texList; }
    int32_t GetVoice() const { return m_voice; }
    // Letters 0-29, digits 30-39, the separator 40, stage grades 41-46.
    CSprAnim& Handle(int32_t n) { return m_handles[n]; }
    NameBuffer& Buffer() { return m_buffer; }

    int32_t chara = 0, value = 0, position = 0, grade = 0;

private:
    void Build();

    int32_t m_state = STATE_LOADING;
    const SInfoSpr* m_info = nullptr;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_handles[HANDLES]{};
    NameBuffer m_buffer{};
    int32_t m_voice = -2;
};

// The resource under the parent, kept in the global pointer; the existing one
// when there is one; null when memory runs out.
TResource* CreateResource(MlTask* parent, const SInfoSpr* info);
// The instance, ready or not (null when there is none).
TResource* GetResource();

}  // namespace NameEntry

int32_t NameEntryIsReady();
const NameEntry::SInfoSpr* NameEntryGetInfo();
// The texture-list object every element builds its sprites on.
CSprTexList* NameEntryGetScene();
int32_t NameEntryGetVoice();

// The name buffer (see NameBuffer); each answers 0 while not ready, except
// that a valid alphabet index answers 1 all the same.
int32_t NameEntryPutLetter(int32_t code);
int32_t NameEntryPutAlphabetLetter(int32_t index);
int32_t NameEntryAdvanceCursor();
int32_t NameEntryBackspace();
int32_t NameEntrySetCursorLast();
int32_t NameEntryGetCursor(int32_t* cursor);
int32_t NameEntryGetChar(int32_t position, char* c);
int32_t NameEntrySetChar(int32_t position, char c);
int32_t NameEntryIsFull();

// The finished game's values.
int32_t NameEntryClearResult();
int32_t NameEntrySetChara(int32_t v);
int32_t NameEntrySetValue(int32_t v);
int32_t NameEntrySetPosition(int32_t v);
int32_t NameEntrySetGrade(int32_t v);
int32_t NameEntryGetChara();
int32_t NameEntryGetValue();
int32_t NameEntryGetPosition();
int32_t NameEntryGetGrade();

// Drawing in the sprite pass on the matrix (null: the screen matrix) with an
// optional override colour for the first element (four corners of R, G, B,
// A; null clears it). 0 for an argument out of range.
int32_t NameEntryDrawLetter(int32_t code, const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t NameEntryDrawDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t NameEntryDrawSeparator(const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t NameEntryDrawStageGrade(int32_t grade, const QvMatrix* matrix, const uint8_t (*colour)[4]);
// Hundredths of a second as minutes, the minute mark, seconds, the second
// mark and hundredths, each piece at its offset from words 173 to 190.
int32_t NameEntryDrawTime(int32_t value, const QvMatrix* matrix, const uint8_t (*colour)[4]);
// Up to five digits without leading ones; the separator from 1000.
int32_t NameEntryDrawStageScore(int32_t value, const QvMatrix* matrix, const uint8_t (*colour)[4]);
// The time display with its pieces at the pairs from firstWord (six digits,
// then three strokes), on the matrix.
int32_t NameEntryDrawTimeAt(int32_t value, const QvMatrix* matrix, int32_t firstWord, const uint8_t (*colour)[4]);
// `digits` digits (highest first, leading ones left out) at the pairs from
// firstWord and the separator (from 1000) at separatorWord.
int32_t NameEntryDrawNumberAt(int32_t value, int32_t digits, const QvMatrix* matrix, int32_t firstWord,
                              int32_t separatorWord, const uint8_t (*colour)[4]);
