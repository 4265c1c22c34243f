// Default controls of the simulated JVS board when it is fed by the game
// window: the mouse is the gun (its position the aim, the left button the
// trigger, the right button aims off the screen to reload) and keys stand in
// for the cabinet's pedals and buttons:
//
//   5   coin, slot 1           1   start
//   9   service                F2  test
//   x   right pedal (A)        z   left pedal (B)
//
// Keys are X keysyms of the unshifted key.
#pragma once

#include <X11/keysym.h>

#include <cstddef>
#include <cstdint>

enum class JvsInputAction : uint8_t {
    Trigger,
    OffScreen,
    PedalA,
    PedalB,
    Start,
    Service,
    Test,
    Coin1,
    Coin2,
};
constexpr size_t kJvsInputActionCount = 9;

struct JvsKeyBinding {
    uint32_t keysym;
    JvsInputAction action;
};

struct JvsButtonBinding {
    unsigned button;  // X pointer button number
    JvsInputAction action;
};

inline constexpr JvsKeyBinding kJvsDefaultKeyMap[] = {
    {XK_5, JvsInputAction::Coin1},   {XK_1, JvsInputAction::Start},
    {XK_9, JvsInputAction::Service}, {XK_F2, JvsInputAction::Test},
    {XK_x, JvsInputAction::PedalA},  {XK_z, JvsInputAction::PedalB},
};
inline constexpr size_t kJvsDefaultKeyMapSize = sizeof kJvsDefaultKeyMap / sizeof kJvsDefaultKeyMap[0];

inline constexpr JvsButtonBinding kJvsDefaultButtonMap[] = {
    {1, JvsInputAction::Trigger},
    {3, JvsInputAction::OffScreen},
};
inline constexpr size_t kJvsDefaultButtonMapSize =
    sizeof kJvsDefaultButtonMap / sizeof kJvsDefaultButtonMap[0];
