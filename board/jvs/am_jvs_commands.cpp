// Command builders: one per JVS command, each appending its bytes.
#include <cstring>
#include <initializer_list>

#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

namespace {

// Turns each JVS command into its code and parameter bytes and appends them to the caller's
// request through amJvsAddCommand. Fixed-size commands pass through Add, which refuses a null
// request, while those with a length byte use AddCounted and bus-wide ones use AddBroadcast.
// Nothing is sent here and no state is shared: the finished request goes to amJvsSendRequest
// afterwards. Builders that make several changes work on a copy and store it back only when all of
// them succeeded, so a failure leaves the caller's request as it was.
int Add(JvsRequest* request, std::initializer_list<uint8_t> bytes) {
    if (request == nullptr) return AM_JVS_ERR_ARGUMENT;
    return amJvsAddCommand(request, bytes.begin(), int32_t(bytes.size()));
}

// A command with a count byte followed by that many bytes.
int AddCounted(JvsRequest* request, uint8_t code, uint8_t count, const uint8_t* bytes) {
    // Null bytes are accepted with a count of 0, which appends just the code and a zero count.
    if (request == nullptr || (bytes == nullptr && count != 0)) return AM_JVS_ERR_ARGUMENT;
    // Sized for the largest count a byte can hold, so the copy cannot overrun; whether the command
    // fits the frame is decided by amJvsAddCommand.
    uint8_t command[2 + 255];
    command[0] = code;
    command[1] = count;
    if (count != 0) memcpy(command + 2, bytes, count);
    return amJvsAddCommand(request, command, 2 + count);
}

// Broadcast commands: the request (and a frame already started) goes to 0xFF;
// the request is left as it was when the command does not fit.
int AddBroadcast(JvsRequest* request, std::initializer_list<uint8_t> bytes) {
    if (request == nullptr) return AM_JVS_ERR_ARGUMENT;
    JvsRequest copy = *request;
    copy.address = AM_JVS_BROADCAST;
    // An empty request has no address byte or checksum to correct yet.
    if (copy.length >= 4) {
        copy.frame[1] = AM_JVS_BROADCAST;
        // The checksum covers the address, so it must follow the change. For E0 01 03 10 11 25 the
        // four bytes after the sync now sum to 0x123, and the last byte becomes 23.
        copy.frame[copy.length - 1] = amJvsChecksum(copy.frame + 1, copy.length - 2u);
    }
    int r = amJvsAddCommand(&copy, bytes.begin(), int32_t(bytes.size()));
    if (r == AM_JVS_OK) *request = copy;
    return r;
}

// Two-byte values travel high byte first: 300 is sent as 01 2C.
uint8_t Hi(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Lo(uint16_t v) { return uint8_t(v); }

}  // namespace

int amJvsReqReset(JvsRequest* request) { return AddBroadcast(request, {0xF0, 0xD9}); }
// The new address travels as data in a broadcast frame, since the node that is to take it cannot
// be addressed yet.
int amJvsReqAddressSet(JvsRequest* request, uint8_t address) {
    return AddBroadcast(request, {0xF1, address});
}
int amJvsReqIoId(JvsRequest* request) { return Add(request, {0x10}); }
int amJvsReqCommandRevision(JvsRequest* request) { return Add(request, {0x11}); }
int amJvsReqJvsRevision(JvsRequest* request) { return Add(request, {0x12}); }
int amJvsReqCommVersion(JvsRequest* request) { return Add(request, {0x13}); }
int amJvsReqFeatureCheck(JvsRequest* request) { return Add(request, {0x14}); }

int amJvsReqMainBoardId(JvsRequest* request, const char* text, int32_t length) {
    // 254 characters plus the code byte fill the command array exactly.
    if (request == nullptr || text == nullptr || length < 0 || length > 254)
        return AM_JVS_ERR_ARGUMENT;
    uint8_t command[255];
    command[0] = 0x15;
    // Copies exactly length bytes and adds no NUL; a caller that wants one sent must count it in
    // length.
    memcpy(command + 1, text, size_t(length));
    return amJvsAddCommand(request, command, length + 1);
}

int amJvsReqSwitch(JvsRequest* request, uint8_t players, uint8_t bytesPerPlayer) {
    return Add(request, {0x20, players, bytesPerPlayer});
}
int amJvsReqCoin(JvsRequest* request, uint8_t slots) { return Add(request, {0x21, slots}); }
int amJvsReqAnalog(JvsRequest* request, uint8_t channels) { return Add(request, {0x22, channels}); }
int amJvsReqRotary(JvsRequest* request, uint8_t channels) { return Add(request, {0x23, channels}); }
int amJvsReqKeycode(JvsRequest* request) { return Add(request, {0x24}); }
int amJvsReqScreenPosition(JvsRequest* request, uint8_t channel) {
    return Add(request, {0x25, channel});
}
int amJvsReqMiscSwitch(JvsRequest* request, uint8_t bytes) { return Add(request, {0x26, bytes}); }
int amJvsReqPayoutRemain(JvsRequest* request, uint8_t slot) { return Add(request, {0x2E, slot}); }
int amJvsReqCoinDecrease(JvsRequest* request, uint8_t slot, uint16_t amount) {
    return Add(request, {0x30, slot, Hi(amount), Lo(amount)});
}
int amJvsReqPayoutAdd(JvsRequest* request, uint8_t slot, uint16_t amount) {
    return Add(request, {0x31, slot, Hi(amount), Lo(amount)});
}
int amJvsReqGeneralOutput1(JvsRequest* request, uint8_t count, const uint8_t* bytes) {
    return AddCounted(request, 0x32, count, bytes);
}
int amJvsReqAnalogOutput(JvsRequest* request, uint8_t channels, const uint16_t* values) {
    if (request == nullptr || (values == nullptr && channels != 0)) return AM_JVS_ERR_ARGUMENT;
    // Also bounds the array below: 126 channels need 2 + 252 bytes, which is its full size.
    if (channels > 126) return AM_JVS_ERR_TOO_LONG;  // cannot fit in one frame
    uint8_t command[2 + 2 * 126];
    command[0] = 0x33;
    command[1] = channels;
    for (int i = 0; i < channels; ++i) {
        // Channel i takes two bytes after the code and count, so channel 1 lands at positions 4
        // and 5.
        command[2 + 2 * i] = Hi(values[i]);
        command[3 + 2 * i] = Lo(values[i]);
    }
    return amJvsAddCommand(request, command, 2 + 2 * channels);
}
int amJvsReqCharacterOutput(JvsRequest* request, uint8_t count, const uint8_t* bytes) {
    return AddCounted(request, 0x34, count, bytes);
}
int amJvsReqCoinIncrease(JvsRequest* request, uint8_t slot, uint16_t amount) {
    return Add(request, {0x35, slot, Hi(amount), Lo(amount)});
}
int amJvsReqPayoutSubtract(JvsRequest* request, uint8_t slot, uint16_t amount) {
    return Add(request, {0x36, slot, Hi(amount), Lo(amount)});
}
int amJvsReqGeneralOutput2(JvsRequest* request, uint8_t byteIndex, uint8_t value) {
    return Add(request, {0x37, byteIndex, value});
}
int amJvsReqGeneralOutput3(JvsRequest* request, uint8_t bitIndex, uint8_t value) {
    return Add(request, {0x38, bitIndex, value});
}

// Appends the four identification queries as one unit, all or none. Their order here is the order
// in which the reports come back, while amJvsGetReport finds each by its code.
int amJvsReqIdentify(JvsRequest* request) {
    if (request == nullptr) return AM_JVS_ERR_ARGUMENT;
    JvsRequest copy = *request;
    int r = amJvsReqCommandRevision(&copy);
    if (r == AM_JVS_OK) r = amJvsReqJvsRevision(&copy);
    if (r == AM_JVS_OK) r = amJvsReqCommVersion(&copy);
    if (r == AM_JVS_OK) r = amJvsReqFeatureCheck(&copy);
    if (r == AM_JVS_OK) *request = copy;
    return r;
}

// Asks only for inputs that are marked present and have a count above zero. A table announcing
// none of them returns success and leaves the request unchanged, so a caller may still hold an
// empty request.
int amJvsReqInputsByFeatures(JvsRequest* request, const JvsFeatureTable* features) {
    if (request == nullptr || features == nullptr) return AM_JVS_ERR_ARGUMENT;
    const JvsFeatureTable& f = *features;
    JvsRequest copy = *request;
    int r = AM_JVS_OK;
    // Switches are read in whole bytes per player, rounded up: 13 switches give (13 + 7) / 8 = 2
    // bytes, and 8 give 1.
    if (f.switchInput.present && f.switchInput.players != 0 && f.switchInput.switches != 0)
        r = amJvsReqSwitch(&copy, f.switchInput.players,
                           uint8_t((f.switchInput.switches + 7) / 8));
    // Each step runs only if the earlier ones succeeded, so r keeps the first error.
    if (r == AM_JVS_OK && f.coinInput.present && f.coinInput.slots != 0)
        r = amJvsReqCoin(&copy, f.coinInput.slots);
    if (r == AM_JVS_OK && f.analogInput.present && f.analogInput.channels != 0)
        r = amJvsReqAnalog(&copy, f.analogInput.channels);
    if (r == AM_JVS_OK && f.rotaryInput.present && f.rotaryInput.channels != 0)
        r = amJvsReqRotary(&copy, f.rotaryInput.channels);
    // This command takes no count, so presence alone decides.
    if (r == AM_JVS_OK && f.keycodeInput.present) r = amJvsReqKeycode(&copy);
    if (r == AM_JVS_OK) *request = copy;
    return r;
}
