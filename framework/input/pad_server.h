// The pad server: four pad ports, each reading one Linux joystick device
// ("/dev/input/js0" to "js3"), turned into logical button bits and analog
// channels through the pad-assignment file ("gamepad.def", tree/property
// format). Pad clients (PlPad, framework/input/pad_client.h) read the ports; the
// server steps its ports, then its clients, once per frame.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlPad;
class PlTree;

constexpr int32_t PL_PAD_PORT_MAX = 4;
constexpr int32_t PL_PAD_CHANNELS = 15;
constexpr int32_t PL_PAD_LOGICAL_VALUES = 76;
constexpr int32_t PL_JS_MAX_AXES = 16;

// Logical controls: the codes that index a port's logical values.
enum : int32_t {
    PL_PAD_UP = 1,
    PL_PAD_DOWN = 2,
    PL_PAD_LEFT = 3,
    PL_PAD_RIGHT = 4,
    PL_PAD_A = 5,
    PL_PAD_B = 6,
    PL_PAD_C = 7,
    PL_PAD_X = 8,
    PL_PAD_Y = 9,
    PL_PAD_Z = 10,
    PL_PAD_L = 11,
    PL_PAD_R = 12,
    PL_PAD_START = 13,
    PL_PAD_SELECT = 14,
    PL_PAD_L2 = 41,
    PL_PAD_R2 = 42,
    PL_PAD_AKEY_Y1 = 65,
    PL_PAD_AKEY_X1 = 66,
    PL_PAD_AKEY_Y2 = 67,
    PL_PAD_AKEY_X2 = 68,
};

// Port flags.
enum : uint8_t {
    PL_PAD_PORT_SETUP = 0x40,    // the port has passed its start-up states
    PL_PAD_PORT_CHANGED = 0x20,  // set at set-up; the first client that sees it clears it
};

// Port states.
enum : int16_t {
    PL_PAD_PORT_NEW = 0,
    PL_PAD_PORT_DEFAULTS = 500,
    PL_PAD_PORT_SET_UP = 1000,
    PL_PAD_PORT_RUNNING = 1001,
    PL_PAD_PORT_FAILED = -1,
};

// Server states.
enum : int32_t {
    PL_PAD_SERVER_NEW = 0,
    PL_PAD_SERVER_RUNNING = 1000,
    PL_PAD_SERVER_STOPPED = -1,
};

// One Linux joystick event as the device delivers it.
struct PlJsEvent {
    uint32_t time;
    int16_t value;
    uint8_t type;  // 1 button, 2 axis; bit 0x80 marks the initial state
    uint8_t number;
};
static_assert(sizeof(PlJsEvent) == 8, "a joystick event is 8 bytes");

struct PlPadPort {
    uint8_t index = 0;
    uint8_t flags = 0;
    int16_t state = PL_PAD_PORT_NEW;
    int32_t repeatContinue = 1;
    uint64_t bits = 0;  // logical button bits (low word: bits 0-31)
    int16_t analog[PL_PAD_CHANNELS] = {};
    uint64_t supported = 0;
    uint8_t analogSupported[PL_PAD_CHANNELS] = {};
    uint64_t defaultSupported = 0;
    uint8_t defaultAnalogSupported[PL_PAD_CHANNELS] = {};
    int32_t supportLevel = 0;
    int32_t requireLevel = 1;
    int32_t deviceClosed = 0;
    // The event being read; a short read keeps its bytes for the next read.
    uint8_t event[sizeof(PlJsEvent)] = {};
    int32_t eventBytes = 0;
    uint32_t rawButtons = 0;
    float rawAxes[PL_JS_MAX_AXES] = {};
    int32_t descriptor = -1;
    int32_t axisCount = 2;
    int32_t buttonCount = 32;
    int32_t logical[PL_PAD_LOGICAL_VALUES] = {};
};

class PlPadServer : public PlObject {
public:
    PlPadServer();
    // Closes the devices and deletes the assignment tree. Clients still
    // registered are detached: they answer 0 from then on.
    ~PlPadServer() override;

    // The per-frame step; 1 when every port and every client succeeded.
    int Execute();
    // Parses the text (null: no tree) and keeps the tree; an earlier tree is
    // released.
    void LoadAssign(const char* text);
    void ResetAssign();

    // Null outside 0 to 3.
    PlPadPort* GetPort(int32_t port);
    const PlPadPort* GetPort(int32_t port) const;
    int32_t GetState() const { return m_state; }
    const PlTree* GetAssignTree() const { return m_tree; }
    const char* GetAssignText() const { return m_text; }

    void Register(PlPad* client);
    void Unregister(PlPad* client);
    PlPad* GetFirstClient() const { return m_clients; }

    int32_t GetUserFlag() const { return m_userFlag; }
    void SetUserFlag(int32_t flag) { m_userFlag = flag; }

private:
    void OpenDevices();
    void OpenDevice(PlPadPort& port);
    // Applies the assignment tree to the logical values.
    void WalkAssign();
    // One port's per-frame step; false for a port in an unknown state.
    bool StepPort(PlPadPort& port);
    void ReadEvents(PlPadPort& port);
    void CloseDevice(PlPadPort& port);

    PlPadPort m_ports[PL_PAD_PORT_MAX];
    int32_t m_portCount = PL_PAD_PORT_MAX;
    int32_t m_state = PL_PAD_SERVER_NEW;
    const char* m_text = nullptr;
    PlTree* m_tree = nullptr;
    PlPad* m_clients = nullptr;
    int32_t m_userFlag = 0;
};

// Forgets the server pointer.
void PlPadServerInit();
void PlPadSetWindow(unsigned long window);
unsigned long PlPadGetWindow();
// 1; "pad server already exists." and 0 when one exists.
int PlPadServerCreate();
// Deletes the server; 1.
int PlPadServerDestroy();
// The per-frame step: 1 when every port and client succeeded, else 0.
int PlPadServerExecute();
// Parses the NUL-terminated text and keeps the tree; 1 even when parsing
// failed (the tree is then null and the parser has printed its messages).
int PlPadServerLoadAssign(const char* text);
// Forgets the text and deletes the tree; 1.
int PlPadServerResetAssign();
PlPadServer* PlPadGetServer();
int PlPadGetPortMax();
// 0 for a port outside 0 to 3.
int32_t PlPadGetRequireLevel(int32_t port);
int PlPadSetRequireLevel(int32_t port, int32_t level);
int32_t PlPadGetRepeatContinue(int32_t port);
int PlPadSetRepeatContinue(int32_t port, int32_t flag);
int PlPadSetUserFlag();
int PlPadClearUserFlag();
int32_t PlPadGetUserFlag();
// Not supported: a debug-level message; 1.
int PlPadSetDefaultSupportRequireLevel();

// The device path of port n is the prefix followed by n in decimal; null
// restores "/dev/input/js". Takes effect when the server opens its devices.
void PlPadSetDevicePrefix(const char* prefix);
const char* PlPadGetDevicePrefix();
