// The cost names of a game identity chunk on arbitrary bytes, through to the
// labels the cost items show: names stay within 32 bytes and a name is shown
// as text, whatever it holds.
#include <cstdint>
#include <cstring>

#include "test/pages/game_cost_labels.h"
#include "test/pages/game_cost_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the page reads it: into a cleared 512-byte buffer, at most 512 bytes.
    uint8_t chunk[TCL_GAME_ID_CHUNK_SIZE] = {};
    const size_t used = size < sizeof chunk ? size : sizeof chunk;
    if (used > 0) std::memcpy(chunk, data, used);
    char names[TCL_GAME_COSTS][TCL_GAME_COST_NAME + 1];
    TclGameCostNames(chunk, used, names);
    uint8_t value = size > 0 ? data[0] : 1;
    for (int i = 0; i < TCL_GAME_COSTS; ++i) {
        if (std::strlen(names[i]) > TCL_GAME_COST_NAME) __builtin_trap();
        TCL_GAME_COST_ITEM item(i, &value);
        item.SetName(names[i]);
        const char* text = item.GetText();
        if (std::strlen(text) >= TCL_TEXT_SIZE) __builtin_trap();
        // A non-empty name follows the value and one blank unchanged (up to the field's end).
        const char* blank = std::strchr(text + 2, ' ');  // after the cursor mark
        if (names[i][0] != '\0' && blank != nullptr && blank[1] != '\0' &&
            std::strncmp(blank + 1, names[i], std::strlen(blank + 1)) != 0)
            __builtin_trap();
    }
    return 0;
}
