/*
 * Keeps one task as the holder of the story result's digit art, texture lists, sound voice and
 * running total, with free functions in front of it. The task requests its bank in the
 * constructor, waits in Main until the bank is ready, builds on the following call and then rests.
 * Operations on the total, the sound and the digits pass through Ready(), so a page may call them
 * at any time. DrawNumber splits a value into digits and sends each one through the single-glyph
 * draws, which share the task's animations.
 */
#include "game/result/resource/result_resource.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

TResource* g_resource = nullptr;

constexpr int32_t kVoiceKind = 4;

// Null covers both no instance and one still loading, so one test guards the lists and animations,
// which are not built before STATE_READY.
TResource* Ready() { return g_resource != nullptr && g_resource->GetState() == TResource::STATE_READY ? g_resource : nullptr; }

// Null comes back when the bank gives no list; the texture is then left unattached.
CSprTexList* BuildTexList(int32_t bank, int32_t listItem, HyTexture* texture) {
    CSprTexList* list = SprNewTexListFromBank(bank, listItem);
    if (list != nullptr) list->SetTexture(texture);
    return list;
}

// The animation's first-element colour override, then the draw.
int32_t DrawAnim(CSprAnim& anim, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    if (colour != nullptr) {
        anim.SetElementColor(colour);
    } else {
        // The animations are shared between callers, so an override left by an earlier draw would
        // colour this one too.
        anim.ClearElementColor();
    }
    return anim.Draw(matrix);
}

}  // namespace

TResource::TResource(MlTask* parent, const SInfo* info) : ApTask(parent), m_info(info) {
    // All the handles are initialised here rather than in Build, because the destructor calls Term
    // on them even if the task dies while loading.
    for (CSprAnim& a : m_anims) a.Init();
    // This is only a request: Main polls for the result, and the destructor releases the same
    // bank.
    DataBank_RequestLoad("Result::TResource::TResource(ApTask *, const Result::SInfo *)", m_info->Int(INFO_BANK));
    g_resource = this;
}

TResource::~TResource() {
    delete m_texListA;
    delete m_texListB;
    m_texListA = m_texListB = nullptr;
    DataBank_RequestRelease("Result::TResource::~TResource()", m_info->Int(INFO_BANK));
    if (m_voice != kSoundNoVoice) SoundVoiceRelease(m_voice);
    // Another instance may have taken the pointer since, so it is cleared only while it still
    // names this one.
    if (g_resource == this) g_resource = nullptr;
    for (CSprAnim& a : m_anims) a.Term();
}

// Runs once, after the bank is ready. List A must exist before the loop, since each animation is
// created on it.
void TResource::Build() {
    const int32_t bank = m_info->Int(INFO_BANK);
    m_textureA = SprTextureFromBank(bank, m_info->Int(INFO_TEXTURE_A));
    m_texListA = BuildTexList(bank, m_info->Int(INFO_TEX_LIST_A), m_textureA);
    m_textureB = SprTextureFromBank(bank, m_info->Int(INFO_TEXTURE_B));
    m_texListB = BuildTexList(bank, m_info->Int(INFO_TEX_LIST_B), m_textureB);
    // Words 8 to 20 in handle order.
    for (int32_t n = 0; n < ANIM_COUNT; ++n) {
        // Handle n reads word 8 + n: small digit 0 is handle 2 and reads word 10, the small comma
        // is handle 12 and reads word 20.
        m_anims[n].Create(bank, m_texListA, m_info->Int(INFO_BIG_DIGIT + n), kDigitLayer);
    }
    m_voice = SoundVoiceAlloc(kVoiceKind);
}

void TResource::Main() {
    switch (m_state) {
        case STATE_LOADING:
            // The call that finds the bank ready only changes the state; the build waits for the
            // next call.
            if (DataBank_IsReady(m_info->Int(INFO_BANK))) m_state = STATE_BUILDING;
            return;
        case STATE_BUILDING:
            Build();
            m_state = STATE_READY;
            return;
        default:
            return;
    }
}

TResource* CreateResource(MlTask* parent) {
    if (g_resource != nullptr) return g_resource;
    return new TResource(parent, InfoForScreen());
}

TResource* GetResource() { return g_resource; }

int32_t IsReady() { return Ready() != nullptr ? 1 : 0; }

const SInfo* GetInfo() {
    TResource* r = Ready();
    return r != nullptr ? r->GetInfo() : nullptr;
}

CSprTexList* GetTexListA() {
    TResource* r = Ready();
    return r != nullptr ? r->m_texListA : nullptr;
}

CSprTexList* GetTexListB() {
    TResource* r = Ready();
    return r != nullptr ? r->m_texListB : nullptr;
}

int32_t ResetTotal() { return SetTotal(0); }

int32_t SetTotal(int32_t value) {
    TResource* r = Ready();
    if (r == nullptr) return 0;
    r->m_base = value;
    r->m_pending = 0;
    return 1;
}

// Replaces the pending part instead of adding to it, so a rising count can be sent repeatedly:
// base 1000 with pending 200, then 500, shows 1500.
int32_t SetPending(int32_t value) {
    TResource* r = Ready();
    if (r == nullptr) return 0;
    r->m_pending = value;
    return 1;
}

// Moves a finished amount into the base and clears the pending part together, so the shown total
// does not jump: 1000 + 500 becomes 1500 + 0.
int32_t CommitTotal(int32_t value) {
    TResource* r = Ready();
    if (r == nullptr) return 0;
    r->m_base += value;
    r->m_pending = 0;
    return 1;
}

int32_t GetShownTotal() {
    TResource* r = Ready();
    return r != nullptr ? r->m_base + r->m_pending : 0;
}

int32_t StartCountSound() {
    TResource* r = Ready();
    if (r == nullptr || r->GetVoice() == kSoundNoVoice) return 0;
    // Stopping first makes a repeated call restart the cue on the same voice.
    SoundVoiceStop(r->GetVoice());
    SoundPlayCueOn(r->GetVoice(), kCountCue, 1.0f);
    return 1;
}

int32_t StopCountSound() {
    TResource* r = Ready();
    return r != nullptr ? SoundVoiceStop(r->GetVoice()) : 0;
}

int32_t DrawBigDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    TResource* r = Ready();
    if (r == nullptr || digit < 0 || digit > 9) return 0;
    CSprAnim& anim = r->Anim(TResource::ANIM_BIG_DIGIT);
    // The ten big digits are frames of one animation, while each small digit has its own handle,
    // so small 7 is handle 9.
    anim.SetFrame(float(digit));
    return DrawAnim(anim, matrix, colour);
}

int32_t DrawBigComma(const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    TResource* r = Ready();
    return r != nullptr ? DrawAnim(r->Anim(TResource::ANIM_BIG_COMMA), matrix, colour) : 0;
}

int32_t DrawSmallDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    TResource* r = Ready();
    if (r == nullptr || digit < 0 || digit > 9) return 0;
    return DrawAnim(r->Anim(TResource::ANIM_SMALL_DIGIT + digit), matrix, colour);
}

int32_t DrawSmallComma(const QvMatrix* matrix, const uint8_t (*colour)[4]) {
    TResource* r = Ready();
    return r != nullptr ? DrawAnim(r->Anim(TResource::ANIM_SMALL_COMMA), matrix, colour) : 0;
}

void DrawNumber(int32_t value, const QvMatrix& base, int32_t firstWord, bool big, const uint8_t (*colour)[4]) {
    const SInfo* info = GetInfo();
    if (info == nullptr) return;
    const auto draw = [&](int32_t slot, int32_t digit) {
        QvMatrix m;
        // Slots 0 to 4 run from ten-thousands to ones and slot 5 is the comma; each takes an x, y
        // pair, so the comma reads firstWord + 10 and + 11.
        const int32_t word = firstWord + 2 * slot;
        qvMtxTranslateXYZ(&m, &base, info->Float(word), info->Float(word + 1), 0.0f);
        if (slot == 5) {
            big ? DrawBigComma(&m, colour) : DrawSmallComma(&m, colour);
        } else {
            big ? DrawBigDigit(digit, &m, colour) : DrawSmallDigit(digit, &m, colour);
        }
    };
    // The tests look at the whole value, not the digit, so inner zeros are drawn: 10005 gives 1,
    // 0, comma, 0, 0, 5. The remainder drops higher digits, so 123456 shows as 23,456.
    if (value > 9999) draw(0, value / 10000 % 10);
    if (value > 999) {
        draw(1, value / 1000 % 10);
        draw(5, 0);
    }
    if (value > 99) draw(2, value / 100 % 10);
    if (value > 9) draw(3, value / 10 % 10);
    draw(4, value % 10);
}

}  // namespace Result
