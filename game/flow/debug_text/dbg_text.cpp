/*
 * Draws text by looking each character up in a glyph string, using its position as the animation
 * index of one shared sprite, and moving and drawing that sprite at once. The overlay pointer and
 * the two spacing values are shared by all calls and set by DbgTextCreate. Without an overlay the
 * drawing calls do nothing and return the coordinate they were given. DbgTextPrintf selects the
 * sprite pass itself, while DbgTextPutChar draws in whichever pass is current.
 */
#include "game/flow/debug_text/dbg_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr int32_t kDbgTextBank = 96;  // "alphabet_spr"
// The order matters: a character's position here is its animation index, so '0' is 0, 'A' is 10
// and '-' is 36.
constexpr char kDbgTextGlyphs[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
constexpr int32_t kDbgTextBufferSize = 256;

struct DbgTextOverlay {
    CTexAnim glyphs;
    CSprite2DObj sprite;
};

DbgTextOverlay* g_dbgText = nullptr;
int32_t g_dbgTextAdvance = 20;
int32_t g_dbgTextLine = 25;

// The glyph's place in the alphabet, -1 for none.
int32_t DbgTextGlyph(char c) {
    // strchr also finds the terminating null, which would give index 37, one past the last glyph.
    if (c == '\0') return -1;
    const char* at = std::strchr(kDbgTextGlyphs, c);
    return at != nullptr ? int32_t(at - kDbgTextGlyphs) : -1;
}

void DbgTextDrawGlyph(int32_t x, int32_t y, char c) {
    const int32_t glyph = DbgTextGlyph(c);
    if (glyph < 0) return;
    CSprite2DObj& s = g_dbgText->sprite;
    s.SetAnimIndex(glyph);
    s.SetAnimFrame(120.0f);
    s.Advance();
    qvMtxTranslateXYZ(s.GetMatrix(), &kQvMtxIdentity, float(x), float(y), 0.0f);
    s.Draw();
}

}  // namespace

void DbgTextCreate() {
    if (g_dbgText != nullptr) return;
    auto* overlay = new DbgTextOverlay;
    overlay->glyphs.Clear();
    overlay->sprite.Init();
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    g_dbgTextAdvance = narrow ? 10 : 20;
    g_dbgTextLine = narrow ? 16 : 25;
    overlay->glyphs.Set(kDbgTextBank, 2, 1);
    overlay->sprite.SetTexAnim(&overlay->glyphs);
    overlay->sprite.CreateTexSprite(kDbgTextBank, 0);
    overlay->sprite.SetLayerWord(2000);
    g_dbgText = overlay;
}

void DbgTextRelease() {
    if (g_dbgText == nullptr) return;
    // The sprite was given a pointer to the glyph animation, so it lets go first.
    g_dbgText->sprite.ReleaseAnim();
    g_dbgText->glyphs.Release();
    delete g_dbgText;
    g_dbgText = nullptr;
}

int32_t DbgTextPrintf(int32_t x, int32_t y, const char* format, ...) {
    if (g_dbgText == nullptr) return y;
    char text[kDbgTextBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    RenderPassMgr_SetCurrent(SPRITE_2D_DEFAULT_PASS);
    // There is no line breaking: spaces, lower-case letters and newlines have no glyph and just
    // leave a gap of one advance.
    for (const char* c = text; *c != '\0'; ++c) {
        DbgTextDrawGlyph(x, y, *c);
        x += g_dbgTextAdvance;
    }
    return y + g_dbgTextLine;
}

int32_t DbgTextPutChar(const int32_t* x, const int32_t* y, char c) {
    if (g_dbgText == nullptr) return *x;
    DbgTextDrawGlyph(*x, *y, c);
    return *x + g_dbgTextAdvance;
}

int32_t DbgTextExists() { return g_dbgText != nullptr ? 1 : 0; }
