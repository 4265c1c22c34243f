// Set-up shared by the benchmarks that draw with the test menu's boot font:
// a fresh state directory (GAME_STATE_DIR) holding the font, glyph table,
// logo and cursor made by our own writer. Answers false, with the
// benchmark skipped, when it cannot.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/state_paths.h"
#include "test/draw/tcl_boot_paths.h"
#include "tools/formats/boot_images.h"

inline bool MakeBootFontState(benchmark::State& state) {
    char dir[] = "/tmp/boot_font_bench.XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary directory");
        return false;
    }
    setenv("GAME_STATE_DIR", dir, 1);
    WriteBootImages(PlatformMapPath(TCL_FONT_TEXTURE_PATH), PlatformMapPath(TCL_GLYPH_TABLE_PATH),
                    PlatformMapPath(TCL_LOGO_PATH), std::string(dir) + "/cursor.tga", false);
    return true;
}
