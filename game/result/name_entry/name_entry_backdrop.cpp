// Backgrounds, headlines, the overall grade and the instruction texts.
#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "sound/manager/sound_manager.h"

using namespace NameEntry;

namespace {

constexpr int32_t kBackOrder = 3500;
constexpr int32_t kGradeOrder = 3150;
constexpr float kGradeHold = 120.0f;

// Animation 0 ended: animation 1 looping.
void LoopAfterIntro(CSprAnim* s) {
    // Animation 1 is started only from animation 0, so the test fails from then on and the loop
    // isn't restarted every frame.
    if (s->GetAnimation() == 0 && s->IsEnd() != 0) NameEntryPlay(s, 1, true);
}

}  // namespace

TNameEntryBackground::TNameEntryBackground(MlTask* parent, int32_t modeWord)
    : TNameEntryElement(parent), m_modeWord(modeWord) {
    m_common.Init();
    m_mode.Init();
}

TNameEntryBackground::~TNameEntryBackground() {
    m_common.Term();
    m_mode.Term();
}

int32_t TNameEntryBackground::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    // A negative word means no mode picture, so only the common one is built. Neither build result
    // is checked, and SetUp succeeds once the resource is there.
    if (m_modeWord >= 0) NameEntryBuildSprite(&m_mode, m_modeWord, kSpriteOrder);
    NameEntryBuildSprite(&m_common, INFO_BACKGROUND, kBackOrder);
    return 1;
}

int32_t TNameEntryBackground::Update() {
    LoopAfterIntro(&m_mode);
    m_mode.Update();
    // The background never reports itself finished; it stays until its owner removes it.
    return 0;
}

int32_t TNameEntryBackground::DrawElement() {
    m_mode.Draw(nullptr);
    m_common.Draw(nullptr);
    return 1;
}

TNameEntryTimeBackground::TNameEntryTimeBackground(MlTask* parent)
    : TNameEntryBackground(parent, INFO_TIME_BACKGROUND) {}

TNameEntryScoreBackground::TNameEntryScoreBackground(MlTask* parent)
    : TNameEntryBackground(parent, INFO_SCORE_BACKGROUND) {}

TNameEntryHeadline::TNameEntryHeadline(MlTask* parent, int32_t word) : TNameEntryElement(parent), m_word(word) {
    m_sprite.Init();
}

TNameEntryHeadline::~TNameEntryHeadline() { m_sprite.Term(); }

int32_t TNameEntryHeadline::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    NameEntryBuildSprite(&m_sprite, m_word, kSpriteOrder);
    return 1;
}

int32_t TNameEntryHeadline::Update() {
    // m_phase follows the animation being played: 0 intro, 1 loop, 2 outro. A Leave during the
    // intro is only remembered. The intro plays to its end, one Update starts the loop, and the
    // next starts the outro.
    if (m_phase == 0 && m_sprite.IsEnd() != 0) {
        NameEntryPlay(&m_sprite, 1, true);
        m_phase = 1;
    } else if (m_phase == 1 && m_leave) {
        NameEntryPlay(&m_sprite, 2, false);
        m_phase = 2;
    } else if (m_phase == 2 && m_sprite.IsEnd() != 0) {
        // Once this ends the element, Main no longer calls Update, but Draw still runs in the
        // finished state, so the sprite goes on being drawn as the outro left it.
        return 1;
    }
    m_sprite.Update();
    return 0;
}

int32_t TNameEntryHeadline::DrawElement() { return m_sprite.Draw(nullptr); }

TNameEntryGrade::TNameEntryGrade(MlTask* parent, int32_t grade) : TNameEntryElement(parent), m_grade(grade) {
    m_image.Init();
}

TNameEntryGrade::~TNameEntryGrade() { m_image.Term(); }

int32_t TNameEntryGrade::SetUp() {
    // A grade outside 0 to OVERALL_GRADES - 1 fails SetUp, which marks the element finished at
    // once, so a flow waiting on it moves on without a picture or sound.
    if (m_grade < 0 || m_grade >= OVERALL_GRADES) return 0;
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    // The grade pictures have consecutive layout words, so the grade is a plain offset: grade 3
    // reads the word INFO_GRADE + 3, which the layout fills with item 73.
    NameEntryBuildSprite(&m_image, INFO_GRADE + m_grade, kGradeOrder);
    SoundPlaySe(NameEntryCue(kCue));
    return 1;
}

int32_t TNameEntryGrade::Update() {
    const int32_t anim = m_image.GetAnimation();
    if (anim == 0 && m_image.IsEnd() != 0) {
        NameEntryPlay(&m_image, 1, true);
        // The hold is measured from the end of the intro, not from the element's start. With the
        // mark at 45, the outro begins on the first Update whose timer is at least 165.
        m_mark = m_timer;
    } else if (anim == 1 && m_timer - m_mark >= kGradeHold) {
        NameEntryPlay(&m_image, 2, false);
    } else if (anim == 2 && m_image.IsEnd() != 0) {
        return 1;
    }
    m_image.Update();
    return 0;
}

int32_t TNameEntryGrade::DrawElement() { return m_image.Draw(nullptr); }

TNameEntryHomeText::TNameEntryHomeText(MlTask* parent) : TNameEntryElement(parent) { m_text.Init(); }

TNameEntryHomeText::~TNameEntryHomeText() { m_text.Term(); }

int32_t TNameEntryHomeText::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    // The build leaves animation 0 playing once, so it is started again here as a loop, and only
    // if the sprite was really created.
    if (NameEntryBuildSprite(&m_text, INFO_TEXT_B, kSpriteOrder) != 0) NameEntryPlay(&m_text, 0, true);
    return 1;
}

int32_t TNameEntryHomeText::Update() {
    m_text.Update();
    return 0;
}

int32_t TNameEntryHomeText::DrawElement() { return m_text.Draw(nullptr); }

TNameEntryOverseasText::TNameEntryOverseasText(MlTask* parent) : TNameEntryElement(parent) {
    for (CSprAnim& t : m_texts) t.Init();
}

TNameEntryOverseasText::~TNameEntryOverseasText() {
    for (CSprAnim& t : m_texts) t.Term();
}

int32_t TNameEntryOverseasText::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    NameEntryBuildSprite(&m_texts[0], INFO_TEXT_A, kSpriteOrder);
    NameEntryBuildSprite(&m_texts[1], INFO_TEXT_B, kSpriteOrder);
    return 1;
}

int32_t TNameEntryOverseasText::Update() {
    // Starts the cycle on the first Update, and restarts it with text 0 should both texts ever be
    // off together.
    if (!m_showing[0] && !m_showing[1]) m_showing[0] = true;
    for (int32_t n = 0; n < 2; ++n) {
        if (!m_showing[n]) continue;
        CSprAnim& t = m_texts[n];
        if (t.IsEnd() != 0) {
            // Rewound as it goes off, so that its next turn begins at frame 0 rather than at the
            // end.
            t.SetFrame(0.0f);
            m_showing[n] = false;
            continue;
        }
        // Comparing the frame before and after the step catches the crossing once per run, even if
        // frame 400 is stepped over: 399.5 to 400.5 counts. Text 1, started by text 0, is already
        // stepped in this same pass; text 0, started by text 1, waits for the next Update.
        const float before = t.GetFrame();
        t.Update();
        // Passing the switch frame starts the other text.
        if (before <= kSwitchFrame && t.GetFrame() > kSwitchFrame) m_showing[1 - n] = true;
    }
    return 0;
}

int32_t TNameEntryOverseasText::DrawElement() {
    for (int32_t n = 0; n < 2; ++n) {
        if (m_showing[n]) m_texts[n].Draw(nullptr);
    }
    return 1;
}
