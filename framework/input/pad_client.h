// Pad clients: one port of the pad server turned into held, pressed, released
// and auto-repeat masks (64 bits), filtered and normalised analog channels,
// combined direction and action bits, and optionally keys of a keyboard
// client mapped onto pad buttons. The server updates every client once per
// frame after its ports.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "framework/input/pad_server.h"

class PlKeyboard;

struct PlPadAnalog {
    int16_t centre = 0;
    int16_t deadZone = 0;
    int16_t hysteresis = 0;
    int16_t threshold = 0;
    uint64_t positiveBits = 0;
    uint64_t negativeBits = 0;
    int16_t raw = 0;
    int16_t filtered = 0;
    float rawNormalised = 0.0f;
    float filteredNormalised = 0.0f;
};

// A trigger and the result bits it adds; a list ends at a zero trigger.
struct PlPadCombination {
    uint32_t triggerLow;
    uint32_t triggerHigh;
    uint32_t resultLow;
    uint32_t resultHigh;
};

// An X keycode and the low-word bits it sets; a list ends at an entry whose
// two words are zero, and holds at most 256 entries.
struct PlPadKeyAssign {
    uint32_t keycode;
    uint32_t bits;
};

constexpr int32_t PL_PAD_KEY_ASSIGN_MAX = 256;

// The default combination list (direction and action bits 24 to 31).
const PlPadCombination* PlPadDefaultCombinations();
// The default key table, in X keycodes of the standard PC keyboard.
const PlPadKeyAssign* PlPadDefaultKeyTable();

class PlPad : public PlObject {
public:
    // A port outside 0 to 3 ("Illegal port number.") or a missing server
    // ("Pad server does not exist.") makes an invalid client: unregistered,
    // never updated, answering 0 to every query.
    explicit PlPad(int32_t port);
    // Unregisters and deletes an attached keyboard client.
    ~PlPad() override;

    // The per-frame step, called by the server; 0 for an invalid client.
    virtual int Update();
    // The port's logical button bits.
    virtual uint64_t ReadPortButtons() const;
    // The port's analog channel (0 outside 0 to 14).
    virtual int16_t ReadPortAnalog(int32_t channel) const;

    int IsSupported(uint32_t low, uint32_t high) const;
    int IsAnalogSupported(int32_t channel) const;
    // The port's set-up flag (0x40) when its support level reaches the
    // client's require level, else 0.
    int IsConnected() const;
    int32_t GetSupportLevel() const;
    // Stores the value with bit 0x80 set; 1.
    int SetOption(int32_t value);
    int32_t GetOption() const { return m_option; }
    // Maps keys of a new keyboard client onto pad buttons (null: the default
    // table; the table is not copied); 1.
    int AttachKeyboard(const PlPadKeyAssign* table);
    // Deletes the keyboard client and forgets the table; 1.
    int DetachKeyboard();

    bool IsValid() const { return m_server != nullptr; }
    int32_t GetPortIndex() const { return m_port; }
    uint64_t GetHeld() const { return m_held; }
    uint64_t GetPressed() const { return m_pressed; }
    uint64_t GetReleased() const { return m_released; }
    uint64_t GetRepeat() const { return m_repeat; }
    uint64_t GetPreviousHeld() const { return m_previousHeld; }
    // The channel's record, null outside 0 to 14.
    PlPadAnalog* GetAnalog(int32_t channel);
    const PlPadAnalog* GetAnalog(int32_t channel) const;
    const PlPadCombination* GetCombinations() const { return m_combinations; }
    // Null: no combinations. The list is not copied.
    void SetCombinations(const PlPadCombination* list) { m_combinations = list; }
    float GetRepeatDelay() const { return m_repeatDelay; }
    float GetRepeatInterval() const { return m_repeatInterval; }
    void SetRepeatDelay(float frames) { m_repeatDelay = frames; }
    void SetRepeatInterval(float frames) { m_repeatInterval = frames; }
    int32_t GetRequireLevel() const { return m_requireLevel; }
    int32_t GetRepeatContinue() const { return m_repeatContinue; }
    PlKeyboard* GetKeyboard() const { return m_keyboard; }

private:
    friend class PlPadServer;

    const PlPadPort* Port() const;
    void UpdateRepeat();

    PlPadServer* m_server = nullptr;
    PlPad* m_next = nullptr;
    PlPad* m_previous = nullptr;
    int32_t m_port = 0;
    float m_repeatTimer = 0.0f;
    float m_repeatCount = -1.0f;
    float m_repeatStep = 1.0f;
    float m_repeatDelay = 26.0f;
    float m_repeatInterval = 4.0f;
    int32_t m_repeatContinue = 1;
    int32_t m_option = 0;
    int32_t m_enabled = 1;
    int32_t m_forced = 0;
    uint64_t m_held = 0;
    uint64_t m_pressed = 0;
    uint64_t m_released = 0;
    uint64_t m_repeat = 0;
    uint64_t m_previousHeld = 0;
    PlPadAnalog m_analog[PL_PAD_CHANNELS];
    int16_t m_initial[PL_PAD_CHANNELS] = {};
    int32_t m_channelActive[PL_PAD_CHANNELS] = {};
    const PlPadCombination* m_combinations = nullptr;
    int32_t m_requireLevel = 0;
    PlKeyboard* m_keyboard = nullptr;
    const PlPadKeyAssign* m_keyTable = nullptr;
};
