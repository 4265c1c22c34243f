// Writes the test menu's boot font, glyph table and logo into the boot
// environment (the state directory's bootenv/) and the cursor image into
// ../fs/texture/, keeping files that exist unless "-f" is given.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "platform/state_paths.h"
#include "test/draw/tcl_boot_paths.h"
#include "tools/formats/boot_images.h"

int main(int argc, char** argv) {
    const bool force = argc > 1 && std::strcmp(argv[1], "-f") == 0;
    PlDebugInit();  // the state layer names a folder it cannot make
    // Mapping the paths creates their folders; a folder that cannot be made
    // is named with its reason there, and its files' writes fail below.
    const std::string font = PlatformMapPath(TCL_FONT_TEXTURE_PATH);
    const std::string glyphs = PlatformMapPath(TCL_GLYPH_TABLE_PATH);
    const std::string logo = PlatformMapPath(TCL_LOGO_PATH);
    const std::string cursor = TCL_CURSOR_PATH;
    if (!PlatformMakeDirs(cursor.substr(0, cursor.rfind('/')))) {
        std::fprintf(stderr, "make_boot_images: cannot create the folder of %s\n",
                     cursor.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    if (!WriteBootImages(font, glyphs, logo, cursor, !force, &problems)) {
        for (const std::string& problem : problems)
            std::fprintf(stderr, "make_boot_images: cannot write %s\n", problem.c_str());
        return 1;
    }
    std::printf("make_boot_images: %s, %s, %s, %s\n", font.c_str(), glyphs.c_str(),
                logo.c_str(), cursor.c_str());
    return 0;
}
