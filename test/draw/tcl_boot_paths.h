// Where the test menu's font and images are: the board's boot environment
// (mapped into the state directory on this host) and the game tree.
#pragma once

constexpr const char* TCL_FONT_TEXTURE_PATH = "/usr/lib/boot/VEXA_KakuGothic-DB-Roman_12.tga";
constexpr const char* TCL_GLYPH_TABLE_PATH = "/usr/lib/boot/VEXA_KakuGothic-DB-Roman_12.abc";
constexpr const char* TCL_LOGO_PATH = "/usr/lib/boot/logo.tga";
constexpr const char* TCL_CURSOR_PATH = "../fs/texture/cursor.tga";  // working-directory relative
