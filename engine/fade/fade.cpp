// The fade state, its starts and its frame update.
#include "engine/fade/fade.h"

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade_cover.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"

namespace {

constexpr uint32_t kResetColour = 0xFFFFFFFFu;
constexpr int32_t kCoverAnimation = 0;   // Fade_ShowCover
constexpr int32_t kCoverAnimationB = 2;  // Fade_ShowCoverB

// Holds no data: its being allocated is what tells Fade_Update and Fade_Destroy that the module
// exists.
struct FadeMarker {};

struct FadeState {
    int32_t active = 0;
    float level = 0.0f;
    // Shared by the level and the cover: the end of either sets it, and a timed fade or a newly
    // shown cover clears it.
    int32_t done = 0;
    int32_t coverOn = 0;
    // Bank 162 was ready and the cover's build was tried.
    int32_t coverTried = 0;
    uint32_t colour = kResetColour;
    // Signed change of the level for one frame step at speed scale 1.
    float rate = -1.0f;
    int32_t direction = FADE_OUT;
    int32_t coverMode = 0;  // 0: off at the end of its animation; 1: stays
};

FadeMarker* g_marker = nullptr;
FadeState g_fade;

// The level's step in double precision: done beyond either end of the
// range (below 0 uncovered); exactly 0 or 1 does not end it.
void StepLevel(float step, float scale) {
    // A fade out over 4 frames, with step and scale 1, reaches 0.25, 0.5, 0.75 and 1.0; as 1.0 is
    // not beyond the end, done is set by the fifth update, which clamps 1.25 back to 1.
    const double level = double(g_fade.level) + double(g_fade.rate) * double(step) * double(scale);
    if (level < 0.0) {
        g_fade.active = 0;
        g_fade.done = 1;
        g_fade.level = 0.0f;
    } else if (level > 1.0) {
        // The fade stays active here, unlike at the uncovered end, so the picture remains covered
        // until another start or a reset.
        g_fade.done = 1;
        g_fade.level = 1.0f;
    } else {
        g_fade.level = float(level);
    }
}

void UpdateCover(float step) {
    if (g_fade.coverOn == 0) return;
    // Either player at its end sets done, while the other still advances in the same pass. A cover
    // that was not built counts as at its end, so it finishes on its first update here.
    for (int32_t i = 0; i < FADE_COVER_PLAYERS; ++i) {
        if (FadeCover_IsAtEnd(i)) {
            if (g_fade.coverMode == 0) g_fade.coverOn = 0;
            g_fade.done = 1;
        } else {
            FadeCover_Advance(i, step);
        }
    }
}

void ShowCover(int32_t mode, int32_t animation) {
    g_fade.coverOn = 1;
    g_fade.coverMode = mode;
    g_fade.done = 0;
    FadeCover_Play(animation);
}

}  // namespace

void Fade_Create() {
    if (g_marker == nullptr) g_marker = new FadeMarker;
    Fade_ResetState();
    // Cleared separately because Fade_ResetState leaves the cover alone.
    g_fade.coverOn = 0;
}

void Fade_Destroy() {
    if (g_marker == nullptr) return;
    Fade_ReleaseCover();
    delete g_marker;
    g_marker = nullptr;
}

void Fade_Update() {
    if (g_marker == nullptr) return;
    if (g_fade.coverTried == 0) {
        if (DataBank_IsReady(FADE_COVER_BANK)) {
            FadeCover_Build();
            // Set whether or not the build succeeded, so a failed build is not repeated, with its
            // error line, every frame.
            g_fade.coverTried = 1;
        } else if (DataBank_GetState(FADE_COVER_BANK) == DATA_BANK_FAILED) {
            // Fades run without the cover rather than never.
            DataBank_ReportUnreachable(FADE_COVER_BANK, "[Fade]", "fades run without the cover");
            g_fade.coverTried = 1;
        }
        // The frame that settles the cover ends here too, so the level first moves on the next
        // update.
        return;
    }
    const float step = CFrameTimer::GetStep();
    const float scale = CFrameTimer::GetSpeedScale();
    if (g_fade.active != 0) {
        StepLevel(step, scale);
        // When StepLevel has just ended a fade in, this frame still sends level 0 with the fade
        // on; the next update switches it off.
        RenderPassMgr_SetFadeOn();
        RenderPassMgr_SetFadeLevel(g_fade.level);
        RenderPassMgr_SetFadeColor(g_fade.colour);
    } else {
        RenderPassMgr_SetFadeOff();
    }
    UpdateCover(step * scale);
}

void Fade_Start(uint32_t colour, int32_t direction, int32_t frames) {
    const bool fadeIn = direction == FADE_IN;
    g_fade.colour = colour;
    g_fade.direction = direction;
    if (frames <= 0) {
        g_fade.done = 1;
        // With rate 0 a covered level stays at exactly 1 and passes neither end test in later
        // updates.
        g_fade.rate = 0.0f;
        g_fade.level = fadeIn ? 0.0f : 1.0f;
        g_fade.active = fadeIn ? 0 : 1;
        return;
    }
    g_fade.active = 1;
    g_fade.done = 0;
    g_fade.level = fadeIn ? 1.0f : 0.0f;
    // The early return above keeps the divisor positive; 60 frames give a rate of -1/60 for a fade
    // in.
    g_fade.rate = (fadeIn ? -1.0f : 1.0f) / float(frames);
}

void Fade_InFromWhite(int32_t frames) { Fade_Start(FADE_COLOUR_WHITE, FADE_IN, frames); }
void Fade_InFromBlack(int32_t frames) { Fade_Start(FADE_COLOUR_BLACK, FADE_IN, frames); }
void Fade_InFromTint(int32_t frames) { Fade_Start(FADE_COLOUR_TINT, FADE_IN, frames); }

int Fade_OutToWhite(int32_t frames) {
    Fade_Start(FADE_COLOUR_WHITE, FADE_OUT, frames);
    return frames <= 0 ? 1 : 0;
}

int Fade_OutToBlack(int32_t frames) {
    Fade_Start(FADE_COLOUR_BLACK, FADE_OUT, frames);
    return frames <= 0 ? 1 : 0;
}

int Fade_OutToTint(int32_t frames) {
    Fade_Start(FADE_COLOUR_TINT, FADE_OUT, frames);
    return frames <= 0 ? 1 : 0;
}

// Leaves done at 1, so code waiting for a fade can go on; Fade_ResetState leaves it at 0.
void Fade_Reset() {
    g_fade.level = 0.0f;
    g_fade.active = 0;
    g_fade.done = 1;
    g_fade.coverOn = 0;
}

void Fade_ResetState() {
    g_fade.level = 0.0f;
    g_fade.active = 0;
    g_fade.colour = kResetColour;
    g_fade.rate = -1.0f;
    g_fade.done = 0;
    g_fade.direction = FADE_OUT;
}

int Fade_IsDone() { return g_fade.done; }
int32_t Fade_GetDirection() { return g_fade.direction; }
int Fade_IsCoverOn() { return g_fade.coverOn; }
int Fade_IsActive() { return g_fade.active; }
float Fade_GetLevel() { return g_fade.level; }
uint32_t Fade_GetColour() { return g_fade.colour; }

void Fade_ShowCover() { ShowCover(1, kCoverAnimation); }
void Fade_ShowCoverB() { ShowCover(0, kCoverAnimationB); }

void Fade_DrawCover() {
    if (g_fade.coverOn == 0) return;
    // The cover draws into the current context, so the sprite pass must be selected first; without
    // that pass nothing is drawn.
    if (RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE) == nullptr) return;
    FadeCover_Draw();
}

void Fade_ReleaseCover() {
    FadeCover_Release();
    // Makes Fade_Update wait for the bank and build again; until then a running fade stands still.
    g_fade.coverTried = 0;
    g_fade.coverOn = 0;
}
