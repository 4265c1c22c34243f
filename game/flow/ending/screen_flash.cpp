/*
 * Tints the composite colour on each Main call for 30 calls and puts white back on destruction.
 * g_flash names the running flash, and starting another kills the one it names first.
 */
#include "game/flow/ending/screen_flash.h"

#include "engine/render_pass/render_pass_mgr.h"

namespace {

constexpr int32_t kFlashFrames = 30;
constexpr float kFullFlash = 255.0f;
constexpr uint32_t kFlashWhite = 0xFFFFFFFFu;

TScreenFlash* g_flash = nullptr;

}  // namespace

TScreenFlash::TScreenFlash(MlTask* parent, float level) : ApTask(parent), m_level(level) {}

TScreenFlash::~TScreenFlash() {
    RenderPassMgr_SetCompositeColor(kFlashWhite);
    // A replaced flash may go after g_flash already names its successor, so the pointer is cleared
    // only when it is still this one.
    if (g_flash == this) g_flash = nullptr;
}

void TScreenFlash::Main() {
    // A killed flash must not write its colour over that of the flash that replaced it.
    if (IsKilled()) return;
    // Level 255 gives b = 0, full red; level 55 gives b = 200, a pale tint; level 0 gives white.
    // Levels belong in 0..255, as the mask would wrap others: 300 gives -45, which becomes 211.
    const uint32_t b = uint32_t(int32_t(kFullFlash - m_level)) & 0xFFu;
    RenderPassMgr_SetCompositeColor(0xFFu | b << 8 | b << 16 | 0xFFu << 24);
    if (++m_frame >= kFlashFrames) {
        Kill();
        if (g_flash == this) g_flash = nullptr;
    }
}

TScreenFlash* ScreenFlashStartLevel(MlTask* parent, float level) {
    if (g_flash != nullptr) g_flash->Kill();
    g_flash = new TScreenFlash(parent, level);
    return g_flash;
}

TScreenFlash* ScreenFlashStart(MlTask* parent) { return ScreenFlashStartLevel(parent, kFullFlash); }

TScreenFlash* ScreenFlashGet() { return g_flash; }
