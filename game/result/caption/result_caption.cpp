/*
 * Runs the result screen's captions and grade as tasks: TPageTask::Main waits for the resource,
 * calls SetUp once, then calls Update each frame until it returns true and the finished bit is
 * set. The titles share the open, hold and close steps of TCaptionAnim and hand it their pictures
 * through Anims, while TGrade times its own steps from m_time. SetUp turns layout words into
 * animations through CreateInfoAnim, so it has to follow IsReady, and nothing is drawn before it
 * has run.
 */
#include "game/result/caption/result_caption.h"

#include "framework/core/frame_timer.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

// Words of the layout record, not bank items. Names fill 26 to 33, ordinals 34 to 42, mission
// digits 47 to 56 and grades 77 to 82, so an offset past its group would pick a neighbouring
// word's picture.
enum : int32_t {
    WORD_STAGE_HEADER = 25,
    WORD_STAGE_NAMES = 26,
    WORD_STAGE_ORDINALS = 34,
    WORD_MISSION_HEADER = 43,
    WORD_MISSION_PREFIX = 44,  // up to 9; 45 up to 19; 46 beyond
    WORD_MISSION_DIGITS = 47,
    WORD_FINAL_CAPTION = 57,
    WORD_GRADES = 77,
};

// Offset from WORD_STAGE_NAMES by stage number: stage 3 gives 4, hence word 30. Stages 0 and 8
// share the first name.
constexpr int32_t kStageNames[] = {0, 2, 5, 4, 1, 7, 6, 3, 0};
constexpr int32_t kGrades = 6;

}  // namespace

bool CreateInfoAnim(CSprAnim& anim, CSprTexList* list, int32_t word, int32_t layer) {
    const SInfo* info = GetInfo();
    if (info == nullptr || list == nullptr) return false;
    // The record turns the word into the bank's item number: word 57 becomes item 85.
    anim.Create(info->Int(INFO_BANK), list, info->Int(word), layer);
    return true;
}

void PlayBoth(CSprAnim& a, CSprAnim& b, int32_t n, int32_t loop) {
    a.Play(n);
    a.SetLoop(loop);
    b.Play(n);
    b.SetLoop(loop);
}

TPageTask::TPageTask(MlTask* parent, bool readyBit) : ApTask(parent), m_readyBit(readyBit) {}

void TPageTask::Main() {
    switch (m_state) {
        case 0:
            if (IsReady()) m_state = 3;
            return;
        case 3:
            if (SetUp()) {
                if (m_readyBit) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
                m_state = 5;
            } else {
                // A failed set-up gives the finished bit without the ready bit, so a creator must
                // not wait for ready alone.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        case 5:
            if (Update()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            // Time moves on only after Update, so SetUp and the first Update both see 0.
            m_previousTime = m_time;
            m_time += CFrameTimer::GetScaledStep();
            return;
        default:
            return;
    }
}

void TPageTask::Draw() {
    if (m_state == 5 || m_state == 6) DrawPage();
}

bool TCaptionAnim::Update() {
    int32_t count = 0;
    CSprAnim* anims = Anims(&count);
    const auto playAll = [anims, count](int32_t n) {
        for (int32_t i = 0; i < count; ++i) anims[i].Play(n);
    };
    switch (m_step) {
        case 0:
            // Only the header is tested; the other pictures switch with it, wherever their own
            // openings stand.
            if (anims[0].IsEnd() != 0) {
                playAll(1);
                m_step = 1;
            }
            break;
        case 1:
            // A close flag raised during the opening stays set and takes effect here, after the
            // opening has played out.
            if (m_close != 0) {
                playAll(2);
                m_step = 2;
            }
            break;
        default:
            if (anims[0].IsEnd() != 0) return true;
            break;
    }
    for (int32_t i = 0; i < count; ++i) anims[i].Update();
    return false;
}

void TCaptionAnim::DrawPage() {
    int32_t count = 0;
    CSprAnim* anims = Anims(&count);
    for (int32_t i = 0; i < count; ++i) anims[i].Draw(nullptr);
}

TStageTitle::TStageTitle(MlTask* parent, int32_t ordinal, int32_t stage)
    : TCaptionAnim(parent), m_ordinal(ordinal), m_stage(stage) {
    // Init here pairs with Term in the destructor, also for a page deleted before its SetUp ran.
    for (CSprAnim& a : m_anims) a.Init();
}

TStageTitle::~TStageTitle() {
    for (CSprAnim& a : m_anims) a.Term();
}

int32_t TStageTitle::StageNameIndex(int32_t stage) {
    return stage >= 0 && stage < int32_t(sizeof kStageNames / sizeof kStageNames[0]) ? kStageNames[stage] : -1;
}

bool TStageTitle::SetUp() {
    const int32_t name = StageNameIndex(m_stage);
    // Ordinal 8 is the last, at word 42; 9 would land on the mission header at 43.
    if (name < 0 || m_ordinal < 0 || m_ordinal > 8) return false;
    CSprTexList* list = GetTexListA();
    return CreateInfoAnim(m_anims[0], list, WORD_STAGE_HEADER, kLayer) &&
           CreateInfoAnim(m_anims[1], list, WORD_STAGE_ORDINALS + m_ordinal, kLayer) &&
           CreateInfoAnim(m_anims[2], list, WORD_STAGE_NAMES + name, kLayer);
}

CSprAnim* TStageTitle::Anims(int32_t* count) {
    *count = 3;
    return m_anims;
}

TMissionTitle::TMissionTitle(MlTask* parent, int32_t number) : TCaptionAnim(parent), m_number(number) {
    for (CSprAnim& a : m_anims) a.Init();
}

TMissionTitle::~TMissionTitle() {
    for (CSprAnim& a : m_anims) a.Term();
}

int32_t TMissionTitle::PrefixWord(int32_t number) {
    // Mission 14 takes word 45 here and 51 from DigitWord; numbers below 0 fall into this first
    // case.
    if (number <= 9) return WORD_MISSION_PREFIX;
    return number <= 19 ? WORD_MISSION_PREFIX + 1 : WORD_MISSION_PREFIX + 2;
}

int32_t TMissionTitle::DigitWord(int32_t number) {
    // A negative number shows its last digit as well.
    const int32_t digit = number % 10;
    // The remainder keeps the number's sign: -13 % 10 is -3, turned into 3 and so word 50.
    return WORD_MISSION_DIGITS + (digit < 0 ? -digit : digit);
}

bool TMissionTitle::SetUp() {
    CSprTexList* list = GetTexListA();
    return CreateInfoAnim(m_anims[0], list, WORD_MISSION_HEADER, kLayer) &&
           CreateInfoAnim(m_anims[1], list, PrefixWord(m_number), kLayer) &&
           CreateInfoAnim(m_anims[2], list, DigitWord(m_number), kLayer);
}

CSprAnim* TMissionTitle::Anims(int32_t* count) {
    *count = 3;
    return m_anims;
}

TFinalTitle::TFinalTitle(MlTask* parent) : TCaptionAnim(parent) { m_anim.Init(); }

TFinalTitle::~TFinalTitle() { m_anim.Term(); }

bool TFinalTitle::SetUp() { return CreateInfoAnim(m_anim, GetTexListA(), WORD_FINAL_CAPTION, kLayer); }

CSprAnim* TFinalTitle::Anims(int32_t* count) {
    *count = 1;
    return &m_anim;
}

TGrade::TGrade(MlTask* parent, int32_t grade) : TCaption(parent), m_grade(grade) { m_anim.Init(); }

TGrade::~TGrade() { m_anim.Term(); }

bool TGrade::SetUp() {
    // The grade offsets both the layout word and the sound cue, so this range check guards both.
    if (m_grade < 0 || m_grade >= kGrades) return false;
    if (!CreateInfoAnim(m_anim, GetTexListA(), WORD_GRADES + m_grade, kLayer)) return false;
    SoundPlaySe(kFirstCue + uint32_t(m_grade));
    m_mark = m_time;
    return true;
}

// m_mark is the start of the current wait: first the set-up time, then the end of the opening. No
// close flag is read, so the grade closes by itself.
bool TGrade::Update() {
    switch (m_step) {
        case 0:
            if (m_time - m_mark >= kPictureDelay) m_step = 1;
            return false;
        case 1:
            m_anim.Update();
            if (m_anim.IsEnd() != 0) {
                m_mark = m_time;
                m_step = 2;
            }
            return false;
        case 2:
            // The animation is not updated during the hold, so the picture rests where its opening
            // ended.
            if (m_time - m_mark >= kHold) {
                m_anim.Play(2);
                m_step = 3;
            }
            return false;
        default:
            m_anim.Update();
            return m_anim.IsEnd() != 0;
    }
}

void TGrade::DrawPage() {
    if (m_step >= 1) m_anim.Draw(nullptr);
}

}  // namespace Result
