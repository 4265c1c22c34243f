// The game window as the simulated cabinet's controls.
#include "program/entry/cabinet_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "framework/input/keyboard_server.h"
#include "platform/jvs_input_source.h"
#include "platform/jvs_key_map.h"

namespace {

// The X pointer mask has state bits for buttons 1 to 5 only.
constexpr unsigned kButtons = 5;

void FeedPointer(JvsLiveSource* source, Display* display, unsigned long window, int width,
                 int height) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // With the pointer on another screen XQueryPointer answers False and sets x and y to 0, which
    // alone would pass for the window's top left corner.
    const bool sameScreen =
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) != False;
    const bool inside = sameScreen && x >= 0 && y >= 0 && x < width && y < height;
    source->OnPointer(x, y, inside);
    for (unsigned button = 1; button <= kButtons; ++button) {
        // Button1Mask shifted by 2 is Button3Mask. A button held outside the window still counts
        // as down, but on another screen all are reported up.
        source->OnButton(button, sameScreen && (mask & (Button1Mask << (button - 1))) != 0);
    }
}

void FeedKeys(JvsLiveSource* source, Display* display) {
    const uint8_t* keys = PlKeyboardGetKeyTable();
    if (keys == nullptr) return;
    for (const JvsKeyBinding& binding : kJvsDefaultKeyMap) {
        // A keysym that no key of this keyboard produces gives code 0 and is reported as up.
        const KeyCode code = XKeysymToKeycode(display, binding.keysym);
        source->OnKey(binding.keysym, code != 0 && (keys[code] & PL_KEY_DOWN) != 0);
    }
}

}  // namespace

void CabinetInputEvent(JvsLiveSource* source, const XEvent& event) {
    if (source == nullptr) return;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            source->OnButton(event.xbutton.button, event.type == ButtonPress);
            break;
        case KeyPress:
        case KeyRelease: {
            // XLookupKeysym takes a pointer to a non-const event, hence the copy.
            XKeyEvent key = event.xkey;  // the unshifted keysym, as the key map holds
            source->OnKey(uint32_t(XLookupKeysym(&key, 0)), event.type == KeyPress);
            break;
        }
        default:
            break;
    }
}

void CabinetInputFeed(JvsLiveSource* source, Display* display, unsigned long window, int width,
                      int height) {
    if (source == nullptr || display == nullptr || window == 0) return;
    // The size is passed on every call, so the source follows a resized window, and the same width
    // and height bound the pointer test in FeedPointer.
    source->SetWindowSize(width, height);
    FeedPointer(source, display, window, width, height);
    FeedKeys(source, display);
}
