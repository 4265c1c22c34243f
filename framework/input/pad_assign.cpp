// The pad-assignment walk: the tree of "gamepad.def" turned into the logical
// values of the ports, from the raw buttons and axes the ports last read.
//
//   <top> {
//       ASSIGN_PORT_A {
//           PL_PAD_A(KIND = "Btn") { 3 },
//           PL_PAD_UP(KIND = "Axe") { 1, "<", -16000 },
//           PL_PAD_AKEY_X1(KIND = "Axe") { 0, -32767, 0, 32767 },
//       },
//   }
#include <cmath>
#include <cstring>

#include "framework/core/debug.h"
#include "framework/input/pad_server.h"
#include "framework/text/tree_format.h"

namespace {

// Walks the assignment tree port by port and key by key and writes each key's value into the
// port's logical array, computed from the raw buttons and axes. The raw state must therefore be
// read before the walk. A key's name selects the array slot and whether it is digital or analog,
// and its KIND selects the source. The walk stops at the first error with a numbered warning;
// slots written before it keep their new values, and slots the tree doesn't name are left alone.
constexpr const char kPortPrefix[] = "ASSIGN_PORT_";
// sizeof counts the terminating zero, hence the minus 1: the prefix is 12 characters long.
constexpr size_t kPortPrefixLength = sizeof(kPortPrefix) - 1;

struct AssignKey {
    const char* name;
    int32_t code;
    bool analog;
};

// The code is the index into the port's logical array; the flag decides which value lists
// WalkAssign accepts for the key.
constexpr AssignKey kKeys[] = {
    {"PL_PAD_UP", PL_PAD_UP, false},
    {"PL_PAD_DOWN", PL_PAD_DOWN, false},
    {"PL_PAD_LEFT", PL_PAD_LEFT, false},
    {"PL_PAD_RIGHT", PL_PAD_RIGHT, false},
    {"PL_PAD_A", PL_PAD_A, false},
    {"PL_PAD_B", PL_PAD_B, false},
    {"PL_PAD_C", PL_PAD_C, false},
    {"PL_PAD_X", PL_PAD_X, false},
    {"PL_PAD_Y", PL_PAD_Y, false},
    {"PL_PAD_Z", PL_PAD_Z, false},
    {"PL_PAD_L", PL_PAD_L, false},
    {"PL_PAD_R", PL_PAD_R, false},
    {"PL_PAD_START", PL_PAD_START, false},
    {"PL_PAD_SELECT", PL_PAD_SELECT, false},
    {"PL_PAD_L2", PL_PAD_L2, false},
    {"PL_PAD_R2", PL_PAD_R2, false},
    {"PL_PAD_AKEY_Y1", PL_PAD_AKEY_Y1, true},
    {"PL_PAD_AKEY_X1", PL_PAD_AKEY_X1, true},
    {"PL_PAD_AKEY_Y2", PL_PAD_AKEY_Y2, true},
    {"PL_PAD_AKEY_X2", PL_PAD_AKEY_X2, true},
};

// The match is exact, including case; an unknown name answers null, which the walk reports as
// error 4.
const AssignKey* FindKey(const char* name) {
    for (const AssignKey& key : kKeys) {
        if (std::strcmp(key.name, name) == 0) return &key;
    }
    return nullptr;
}

// The number tells which check failed: 0 too many ports, 1 an entry that is no node, 2 the port
// name, 3 KIND, 4 the key name, 5, 6 and 8 the number of values, 7 the direction.
void SyntaxError(int number) {
    PlWarningPrintf("PlPadServer: assign file syntax-error[%d]", number);
}

// An axis the file names outside 0 to 15 reads 0.
float AxisValue(const PlPadPort& port, int32_t axis) {
    return axis >= 0 && axis < PL_JS_MAX_AXES ? port.rawAxes[axis] : 0.0f;
}

// v on a's side of the centre c scales to -128 at a, otherwise to 127 at b;
// truncated and clamped. A degenerate range (b or a equal to c) saturates.
int32_t AnalogValue(float v, float a, float c, float b) {
    float r;
    // Testing both orders of a and c lets a reversed axis work. For a = -32767, c = 0, b = 32767,
    // a reading of -16384 gives -64 and 16384 gives 63 (63.5 truncated). With a = 32767 and b =
    // -32767 the reading 16384 gives -64 instead.
    if ((a < c && v < c) || (a > c && v > c)) {
        r = (v - c) * -128.0f / (a - c);
    } else {
        r = (v - c) * 127.0f / (b - c);
    }
    // When b equals c, a reading exactly at c divides zero by zero. NaN would pass both range
    // checks below and has no defined conversion to an integer; an infinite result is caught by
    // those checks.
    if (std::isnan(r)) return 0;
    if (r < -128.0f) return -128;
    if (r > 127.0f) return 127;
    return int32_t(r);
}

}  // namespace

void PlPadServer::WalkAssign() {
    if (m_tree == nullptr) return;
    // Only the first child of the root is used.
    const PlTreeNode* top = m_tree->GetChild(0);
    if (top == nullptr) return;
    if (top->GetChildCount() > PL_PAD_PORT_MAX) {
        SyntaxError(0);
        return;
    }
    for (const PlTreeNode* p = top->firstChild; p != nullptr; p = p->next) {
        if (p->kind != PL_TREE_KIND_NODE) {
            SyntaxError(1);
            return;
        }
        const char* portName = p->value.text.Text();
        if (std::strncmp(portName, kPortPrefix, kPortPrefixLength) != 0) {
            SyntaxError(2);
            return;
        }
        // Only the letters A to D name a port.
        const char letter = portName[kPortPrefixLength];
        // A name that ends right after the prefix fails here too, since its terminating zero is
        // below 'A'. The check keeps the index into m_ports in range.
        if (letter < 'A' || letter >= 'A' + PL_PAD_PORT_MAX) {
            SyntaxError(2);
            return;
        }
        PlPadPort& port = m_ports[letter - 'A'];

        for (const PlTreeNode* k = p->firstChild; k != nullptr; k = k->next) {
            const char* kind = k->GetProperty("KIND").text.Text();
            const bool button = std::strcmp(kind, "Btn") == 0;
            if (!button && std::strcmp(kind, "Axe") != 0) {
                SyntaxError(3);
                return;
            }
            const AssignKey* key = FindKey(k->value.text.Text());
            if (key == nullptr) {
                SyntaxError(4);
                return;
            }
            const int32_t count = k->GetChildCount();
            const PlTreeNode* v0 = k->firstChild;
            if (!key->analog && button) {
                // The count is checked before v0 is used, because v0 is null when the key has no
                // values.
                if (count != 1) {
                    SyntaxError(5);
                    return;
                }
                // The remainder keeps the shift within the 32-bit word: button 3 tests bit 0x8,
                // and 35 would test the same bit.
                const uint32_t bit = 1u << (uint32_t(v0->value.GetInt()) % 32u);
                port.logical[key->code] = (port.rawButtons & bit) != 0 ? 128 : 0;
            } else if (!key->analog) {
                if (count != 3) {
                    SyntaxError(6);
                    return;
                }
                // The count of 3 guarantees that both siblings exist.
                const PlTreeNode* v1 = v0->next;
                const PlTreeNode* v2 = v1->next;
                const char* direction = v1->value.text.Text();
                const bool below = std::strcmp(direction, "<") == 0;
                if (!below && std::strcmp(direction, ">") != 0) {
                    SyntaxError(7);
                    return;
                }
                const float value = AxisValue(port, v0->value.GetInt());
                const float threshold = v2->value.GetFloat();
                // Both comparisons are strict, so a reading equal to the threshold is off either
                // way. With { 1, "<", -16000 }, axis 1 at -20000 stores 128 and at -16000 stores
                // 0.
                const bool on = below ? value < threshold : value > threshold;
                port.logical[key->code] = on ? 128 : 0;
            } else if (!button) {
                if (count != 4) {
                    SyntaxError(8);
                    return;
                }
                const PlTreeNode* v1 = v0->next;
                const PlTreeNode* v2 = v1->next;
                const PlTreeNode* v3 = v2->next;
                // The four values are the axis, the reading for -128, the centre and the reading
                // for 127.
                port.logical[key->code] =
                    AnalogValue(AxisValue(port, v0->value.GetInt()), float(v1->value.GetInt()),
                                float(v2->value.GetInt()), float(v3->value.GetInt()));
            }
            // An analog key of kind "Btn" is ignored.
        }
    }
}
