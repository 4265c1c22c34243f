/*
 * Runs the shared resource from bank request to ready state and gives the screen's elements free
 * functions to reach it. The constructor asks for the bank, Main polls it and then calls Build
 * once; a failure raises the finished flag instead of reaching STATE_READY. The functions get the
 * instance through NameEntryReadyResource, so elements need no pointer and can call them at any
 * stage. Drawing turns a character, digit or grade into a handle number and, for placed pieces, a
 * pair of record words into an offset.
 */
#include "game/result/name_entry/name_entry_resource.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace NameEntry {
namespace {

TResource* g_resource = nullptr;

constexpr int32_t kVoiceKind = 3;
// Handle n is built from word 35 + n, so these bases are the record's words less 35: 65 gives 30,
// 75 gives 40 and 76 gives 41.
constexpr int32_t kDigitBase = 30;
constexpr int32_t kSeparator = 40;
constexpr int32_t kGradeBase = 41;

}  // namespace

TResource::TResource(MlTask* parent, const SInfoSpr* info) : ApTask(parent), m_info(info) {
    // Done before any loading, because the destructor calls Term on the handles even if Build did
    // not run. The record is kept by pointer, so it must outlive the task.
    for (CSprAnim& h : m_handles) h.Init();
    m_buffer.Reset();
    DataBank_RequestLoad("NameEntry::TResource::TResource(ApTask *, const NameEntry::SInfoSpr *)",
                         m_info->Int(INFO_BANK));
}

TResource::~TResource() {
    delete m_texList;
    m_texList = nullptr;
    if (m_voice != kSoundNoVoice) SoundVoiceRelease(m_voice);
    DataBank_RequestRelease("NameEntry::TResource::~TResource()", m_info->Int(INFO_BANK));
    // Leaves the pointer alone when it names another instance; once it is cleared, the functions
    // below answer as not ready.
    if (g_resource == this) g_resource = nullptr;
    for (CSprAnim& h : m_handles) h.Term();
}

void TResource::Build() {
    const int32_t bank = m_info->Int(INFO_BANK);
    m_texList = SprNewTexListFromBank(bank, m_info->Int(INFO_TEX_LIST_ITEM));
    if (m_texList == nullptr) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_state = STATE_FAILED;
        return;
    }
    m_texList->SetTexture(SprTextureFromBank(bank, m_info->Int(INFO_TEXTURE_ITEM)));
    // Letters, digits, separator and stage grades are words 35 to 81 in order.
    for (int32_t n = 0; n < HANDLES; ++n) {
        m_handles[n].Create(bank, m_texList, m_info->Int(INFO_LETTER + n), kSpriteOrder);
    }
    m_voice = SoundVoiceAlloc(kVoiceKind);
    // Set last, because this state opens the functions below to callers, who then use the handles
    // and the voice.
    m_state = STATE_READY;
}

void TResource::Main() {
    switch (m_state) {
        case STATE_LOADING:
            switch (DataBank_Await(m_info->Int(INFO_BANK), "[NameEntry]",
                                   "the name entry is skipped")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = STATE_BUILDING;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                    m_state = STATE_FAILED;
                    break;
                default:
                    break;
            }
            return;
        case STATE_BUILDING:
            Build();
            return;
        default:
            return;
    }
}

TResource* CreateResource(MlTask* parent, const SInfoSpr* info) {
    // With an instance in place both arguments are ignored, so a different record takes effect
    // only after the old resource is destroyed.
    if (g_resource != nullptr) return g_resource;
    g_resource = new TResource(parent, info);
    return g_resource;
}

TResource* GetResource() { return g_resource; }

}  // namespace NameEntry

using NameEntry::TResource;

namespace {

TResource* NameEntryReadyResource() {
    TResource* r = NameEntry::GetResource();
    return r != nullptr && r->GetState() == TResource::STATE_READY ? r : nullptr;
}

int32_t NameEntryDrawHandle(int32_t n, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    TResource* r = NameEntryReadyResource();
    if (r == nullptr) return 0;
    CSprAnim& h = r->Handle(n);
    // The handles are shared between elements, so the colour is set or cleared for each draw;
    // otherwise one caller's override would carry over to the next.
    if (colour != nullptr) {
        h.SetElementColor(colour);
    } else {
        h.ClearElementColor();
    }
    return h.Draw(matrix);
}

// A handle drawn at the offset of the pair at `word` added to the matrix.
int32_t NameEntryDrawHandleAt(int32_t n, const QvMatrix* matrix, int32_t word, const uint8_t (*colour)[4]) {
    const NameEntry::SInfoSpr* info = NameEntryGetInfo();
    if (info == nullptr) return 0;
    QvMatrix m;
    qvMtxTranslateXYZ(&m, matrix != nullptr ? matrix : &kQvMtxIdentity, info->Float(word), info->Float(word + 1),
                      0.0f);
    return NameEntryDrawHandle(n, &m, colour);
}

}  // namespace

int32_t NameEntryIsReady() { return NameEntryReadyResource() != nullptr ? 1 : 0; }

const NameEntry::SInfoSpr* NameEntryGetInfo() {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->GetInfo() : nullptr;
}

CSprTexList* NameEntryGetScene() {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->GetTexList() : nullptr;
}

int32_t NameEntryGetVoice() {
    TResource* r = NameEntryReadyResource();
    // The answer while not ready is kSoundNoVoice rather than 0, as callers compare with it before
    // they play.
    return r != nullptr ? r->GetVoice() : kSoundNoVoice;
}

int32_t NameEntryPutLetter(int32_t code) {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().PutLetter(code) : 0;
}

int32_t NameEntryPutAlphabetLetter(int32_t index) {
    if (index < 0 || index >= NAME_ALPHABET_SIZE) return 0;
    // The panel passes its button index, so the order of the letter buttons must match
    // NAME_ALPHABET. The buffer's own answer is dropped.
    NameEntryPutLetter(NAME_ALPHABET[index]);
    return 1;
}

int32_t NameEntryAdvanceCursor() {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().AdvanceCursor() : 0;
}

int32_t NameEntryBackspace() {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().Backspace() : 0;
}

int32_t NameEntrySetCursorLast() {
    TResource* r = NameEntryReadyResource();
    if (r == nullptr) return 0;
    r->Buffer().SetCursorLast();
    return 1;
}

int32_t NameEntryGetCursor(int32_t* cursor) {
    TResource* r = NameEntryReadyResource();
    // On an answer of 0 the caller's variable keeps its value, so callers set it beforehand.
    if (r == nullptr || cursor == nullptr) return 0;
    *cursor = r->Buffer().cursor;
    return 1;
}

int32_t NameEntryGetChar(int32_t position, char* c) {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().GetChar(position, c) : 0;
}

int32_t NameEntrySetChar(int32_t position, char c) {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().SetChar(position, c) : 0;
}

int32_t NameEntryIsFull() {
    TResource* r = NameEntryReadyResource();
    return r != nullptr ? r->Buffer().full : 0;
}

int32_t NameEntryClearResult() {
    TResource* r = NameEntryReadyResource();
    if (r == nullptr) return 0;
    // Position 0 counts as a ranked place; a game outside the ranking needs kNotRanked set after
    // this.
    r->chara = r->value = r->position = r->grade = 0;
    return 1;
}

// A getter's 0 can be a stored 0 or a resource that is not ready; NameEntryIsReady tells them
// apart.
#define NAME_ENTRY_RESULT_VALUE(Name, field)   \
    int32_t NameEntrySet##Name(int32_t v) {    \
        TResource* r = NameEntryReadyResource();                \
        if (r == nullptr) return 0;            \
        r->field = v;                          \
        return 1;                              \
    }                                          \
    int32_t NameEntryGet##Name() {             \
        TResource* r = NameEntryReadyResource();                \
        return r != nullptr ? r->field : 0;    \
    }
NAME_ENTRY_RESULT_VALUE(Chara, chara)
NAME_ENTRY_RESULT_VALUE(Value, value)
NAME_ENTRY_RESULT_VALUE(Position, position)
NAME_ENTRY_RESULT_VALUE(Grade, grade)
#undef NAME_ENTRY_RESULT_VALUE

int32_t NameEntryDrawLetter(int32_t code, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    // The alphabet index serves as the handle number too, letters being handles 0 to 29; a code
    // with no index draws nothing.
    const int32_t index = NameAlphabetIndex(code);
    return index >= 0 ? NameEntryDrawHandle(index, matrix, colour) : 0;
}

int32_t NameEntryDrawDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    return digit >= 0 && digit <= 9 ? NameEntryDrawHandle(kDigitBase + digit, matrix, colour) : 0;
}

int32_t NameEntryDrawSeparator(const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    return NameEntryDrawHandle(kSeparator, matrix, colour);
}

int32_t NameEntryDrawStageGrade(int32_t grade, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    if (grade < 0 || grade >= NameEntry::STAGE_GRADES) return 0;
    return NameEntryDrawHandleAt(kGradeBase + grade, matrix, NameEntry::INFO_GRADE_OFFSET, colour);
}

int32_t NameEntryDrawTimeAt(int32_t value, const QvMatrix* matrix, int32_t firstWord, const uint8_t (*colour)[4]) {
    if (NameEntryReadyResource() == nullptr || value < 0) return 0;
    // Tens of seconds are taken modulo 6, since a minute holds six times 1000 hundredths. 8345
    // gives 0, 1, 2, 3, 4, 5, shown as 01 23 45; minutes wrap at 100, so 600000 shows zeros
    // throughout.
    const int32_t digits[6] = {value / 60000 % 10, value / 6000 % 10, value / 1000 % 6,
                               value / 100 % 10,   value / 10 % 10,   value % 10};
    for (int32_t i = 0; i < 6; ++i) NameEntryDrawHandleAt(kDigitBase + digits[i], matrix, firstWord + 2 * i, colour);
    // The strokes' pairs follow the digits', so firstWord must start a run of 18 float words: 173
    // to 190 for a stage time, 239 to 256 for the total.
    for (int32_t i = 6; i < 9; ++i) NameEntryDrawHandleAt(kSeparator, matrix, firstWord + 2 * i, colour);
    return 1;
}

int32_t NameEntryDrawTime(int32_t value, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    return NameEntryDrawTimeAt(value, matrix, NameEntry::INFO_TIME_PIECES, colour);
}

int32_t NameEntryDrawNumberAt(int32_t value, int32_t digits, const QvMatrix* matrix, int32_t firstWord,
                              int32_t separatorWord, const uint8_t (*colour)[4]) {
    if (NameEntryReadyResource() == nullptr || value < 0 || digits < 1 || digits > 9) return 0;
    int32_t place = 1;
    for (int32_t i = 1; i < digits; ++i) place *= 10;
    for (int32_t i = 0; i < digits; ++i, place /= 10) {
        const bool last = i == digits - 1;
        // The units place is exempt, so 0 still shows one digit. With five digits, 1234 skips
        // place 10000, draws 1 and the separator at 1000, then 2, 3 and 4; 123456 loses its top
        // digit and shows 23456.
        if (!last && value < place) continue;  // a leading digit
        NameEntryDrawHandleAt(kDigitBase + value / place % 10, matrix, firstWord + 2 * i, colour);
        if (place == 1000) NameEntryDrawHandleAt(kSeparator, matrix, separatorWord, colour);
    }
    return 1;
}

int32_t NameEntryDrawStageScore(int32_t value, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    return NameEntryDrawNumberAt(value, 5, matrix, NameEntry::INFO_SCORE_DIGITS, NameEntry::INFO_SCORE_SEPARATOR,
                                 colour);
}
