// Report readers: each finds its command's report and copies the data out,
// reading only bytes that lie inside the answer frame before its checksum.
#include <algorithm>
#include <cstring>

#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

namespace {

// Turns the answer to a request into values for the caller. The request is needed beside the
// answer because the layout of several reports, such as the number of players or channels, stands
// in the command's arguments and not in the report. Locate pairs the two positions in a Found, Arg
// reads the arguments from the request, and the reader computes its offset and checks it before
// copying. The functions ending in Status copy nothing and pass on the result of the lookup. No
// state is kept between calls.
struct Found {
    uint32_t pos;      // report byte in the answer frame
    uint32_t command;  // command start in the request frame
};

// Finds the report of the command and checks that `need` bytes from the report
// byte on lie before the checksum.
int Locate(const JvsRequest* request, const JvsAnswer* answer, uint8_t code, uint32_t need,
           Found* found) {
    int32_t index = 0, pos = 0;
    int r = amJvsGetReport(request, answer, code, &index, &pos);
    if (r != AM_JVS_OK) return r;
    // length - 1 is the index of the checksum, so the needed bytes must end at or before it. With
    // length 10 and pos 7, need 2 gives 9 > 9, which is false and passes; need 3 gives 10 > 9 and
    // is refused.
    if (uint32_t(pos) + need > answer->length - 1u) return AM_JVS_ERR_REPORT;
    found->pos = uint32_t(pos);
    // The index found with the report selects the start of the same command in the request, so
    // arguments read through it belong to this report.
    found->command = request->commandIndex[index];
    return AM_JVS_OK;
}

// Argument k of the command (its code is argument 0); -1 when the request's
// frame ends before it.
int Arg(const JvsRequest* request, uint32_t command, uint32_t k) {
    const uint32_t at = command + k;
    // The + 1 keeps the request's checksum from being taken for an argument. For the two-byte
    // command 21 02 at offset 3 the frame length is 6: argument 1 is at 4 and is returned,
    // argument 2 would be the checksum at 5 and gives -1.
    return at + 1u < request->length ? request->frame[at] : -1;
}

// For commands whose report carries no data: the position and index are not wanted, so the lookup
// result is the whole answer.
int Status(const JvsRequest* request, const JvsAnswer* answer, uint8_t code) {
    return amJvsGetReport(request, answer, code, nullptr, nullptr);
}

// Needs two bytes, the report byte and the value after it. The value is written on success alone,
// so a failed call leaves the caller's old one in place.
int OneByte(const JvsRequest* request, const JvsAnswer* answer, uint8_t code, uint8_t* value) {
    if (request == nullptr || answer == nullptr || value == nullptr) return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, code, 2, &f);
    if (r != AM_JVS_OK) return r;
    *value = answer->frame[f.pos + 1];
    return AM_JVS_OK;
}

// A two-byte value of a channel table report (coins, analog, rotary).
int Channel(const JvsRequest* request, const JvsAnswer* answer, uint8_t code, uint32_t channel,
            int outOfRange, uint8_t destination[2]) {
    if (request == nullptr || answer == nullptr || destination == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    // Just the report byte is required here, because the place of the wanted pair depends on the
    // channel; its bytes are checked once that is known.
    int r = Locate(request, answer, code, 1, &f);
    if (r != AM_JVS_OK) return r;
    const int channels = Arg(request, f.command, 1);
    // The table's size is what the request asked for, so a channel beyond it is refused even if
    // the answer has more bytes there. The caller chooses the code, as the rotary reader reports
    // this case differently from coins and analog.
    if (channels < 0 || channel >= uint32_t(channels)) return outOfRange;
    // The table starts right after the report byte with two bytes a channel: with the report at 5,
    // channel 2 lies at 5 + 1 + 4 = 10 and 11.
    const uint32_t at = f.pos + 1 + 2 * channel;
    if (at + 2 > answer->length - 1u) return AM_JVS_ERR_REPORT;
    destination[0] = answer->frame[at];
    destination[1] = answer->frame[at + 1];
    return AM_JVS_OK;
}

}  // namespace

int amJvsGetAddressSetStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0xF1);
}

int amJvsGetIoId(const JvsRequest* request, const JvsAnswer* answer, char* text, uint32_t size) {
    if (request == nullptr || answer == nullptr || text == nullptr || size == 0)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, 0x10, 1, &f);
    if (r != AM_JVS_OK) return r;
    const uint32_t first = f.pos + 1, end = answer->length - 1u;
    // The text is variable in length, so its end is searched for and the search stops at the
    // checksum. Running into the checksum means the text has no terminating 0.
    uint32_t p = first;
    while (p < end && answer->frame[p] != 0) ++p;
    if (p >= end) return AM_JVS_ERR_NO_ROOM;
    // Counts the terminating 0 too, so "ABC" needs a size of 4. A smaller buffer is refused
    // without a partial copy.
    const uint32_t n = p - first + 1;
    if (n > size) return AM_JVS_ERR_ARGUMENT;
    memcpy(text, answer->frame + first, n);
    return AM_JVS_OK;
}

int amJvsGetCommandRevision(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value) {
    return OneByte(request, answer, 0x11, value);
}
int amJvsGetJvsRevision(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value) {
    return OneByte(request, answer, 0x12, value);
}
int amJvsGetCommVersion(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value) {
    return OneByte(request, answer, 0x13, value);
}

int amJvsGetFeatureCheck(const JvsRequest* request, const JvsAnswer* answer,
                         JvsFeatureTable* features) {
    if (request == nullptr || answer == nullptr || features == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, 0x14, 1, &f);
    if (r != AM_JVS_OK) return r;
    // Cleared after the report is found, so a failed lookup leaves the caller's table alone.
    // Features not listed stay all zero, and the leading 1 set below marks those present.
    memset(features, 0, sizeof *features);
    JvsFeatureTable& t = *features;
    const uint8_t* fr = answer->frame;
    const uint32_t end = answer->length - 1u;
    // Entries are four bytes, a code and three parameters, and the list ends with a single 0 byte.
    // That is why the 0 is tested before the check for a full entry. A code listed twice keeps its
    // later values, and an error midway leaves the earlier entries filled in.
    for (uint32_t p = f.pos + 1;; p += 4) {
        if (p >= end) return AM_JVS_ERR_NO_ROOM;  // no terminating 0
        if (fr[p] == 0) return AM_JVS_OK;
        if (p + 4 > end) return AM_JVS_ERR_NO_ROOM;
        const uint8_t a = fr[p + 1], b = fr[p + 2], c = fr[p + 3];
        switch (fr[p]) {
        case 0x01: t.switchInput = {1, a, b}; break;
        case 0x02: t.coinInput = {1, a}; break;
        case 0x03: t.analogInput = {1, a, b}; break;
        case 0x04: t.rotaryInput = {1, a}; break;
        case 0x05: t.keycodeInput = {1}; break;
        case 0x06: t.screenPosition = {1, a, b, c}; break;
        case 0x07: t.miscSwitchInput = {1, {a, b}}; break;
        case 0x10: t.cardSystem = {1, a}; break;
        case 0x11: t.medalHopper = {1, a}; break;
        case 0x12: t.generalOutput = {1, a}; break;
        case 0x13: t.analogOutput = {1, a}; break;
        case 0x14: t.characterOutput = {1, a, b, c}; break;
        case 0x15: t.backup = {1}; break;
        default: return AM_JVS_ERR_NO_ROOM;  // unknown feature code
        }
    }
}

int amJvsGetIdentify(const JvsRequest* request, const JvsAnswer* answer, JvsNodeInfo* info) {
    if (request == nullptr || answer == nullptr || info == nullptr) return AM_JVS_ERR_ARGUMENT;
    // The request must hold all four commands 0x11 to 0x14. The first failure ends the chain, and
    // members read before it keep their new values.
    int r = amJvsGetCommandRevision(request, answer, &info->commandRevision);
    if (r == AM_JVS_OK) r = amJvsGetJvsRevision(request, answer, &info->jvsRevision);
    if (r == AM_JVS_OK) r = amJvsGetCommVersion(request, answer, &info->commVersion);
    if (r == AM_JVS_OK) r = amJvsGetFeatureCheck(request, answer, &info->features);
    return r;
}

int amJvsGetMainBoardIdStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x15);
}

int amJvsGetSwitch(const JvsRequest* request, const JvsAnswer* answer, uint8_t player,
                   uint32_t count, uint8_t* destination) {
    if (request == nullptr || answer == nullptr || destination == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, 0x20, 2, &f);
    if (r != AM_JVS_OK) return r;
    // Player 255 selects the single byte that precedes the player data. It needs no arguments,
    // since Locate has already checked that byte.
    if (player == 255) {
        if (count < 1) return AM_JVS_ERR_ARGUMENT;
        destination[0] = answer->frame[f.pos + 1];
        return AM_JVS_OK;
    }
    const int players = Arg(request, f.command, 1), bytes = Arg(request, f.command, 2);
    if (players < 0 || bytes < 0 || player >= players) return AM_JVS_ERR_ARGUMENT;
    // Skips the report byte and the shared byte, then the earlier players. With the report at 4
    // and two bytes a player, player 1 starts at 4 + 2 + 2 = 8.
    const uint32_t at = f.pos + 2 + uint32_t(player) * uint32_t(bytes);
    if (at + uint32_t(bytes) > answer->length - 1u) return AM_JVS_ERR_REPORT;
    // The caller's count may differ from the bytes a player has: surplus destination bytes become
    // 0 and surplus report bytes are dropped.
    memset(destination, 0, count);
    memcpy(destination, answer->frame + at, std::min<uint32_t>(uint32_t(bytes), count));
    return AM_JVS_OK;
}

int amJvsGetCoin(const JvsRequest* request, const JvsAnswer* answer, uint8_t slot,
                 uint8_t destination[2]) {
    if (slot == 0) return AM_JVS_ERR_ARGUMENT;
    // Slots count from 1 and the table from 0, so slot 1 reads channel 0. Slot 0 is refused before
    // any lookup.
    return Channel(request, answer, 0x21, slot - 1u, AM_JVS_ERR_ARGUMENT, destination);
}

int amJvsGetAnalog(const JvsRequest* request, const JvsAnswer* answer, uint8_t channel,
                   uint8_t destination[2]) {
    return Channel(request, answer, 0x22, channel, AM_JVS_ERR_ARGUMENT, destination);
}

int amJvsGetRotary(const JvsRequest* request, const JvsAnswer* answer, uint8_t channel,
                   uint8_t destination[2]) {
    // Channels count from 0 as for analog, but one out of range gives AM_JVS_ERR_NO_ROOM here, not
    // AM_JVS_ERR_ARGUMENT.
    return Channel(request, answer, 0x23, channel, AM_JVS_ERR_NO_ROOM, destination);
}

int amJvsGetKeycode(const JvsRequest* request, const JvsAnswer* answer, uint8_t* value) {
    return OneByte(request, answer, 0x24, value);
}

int amJvsGetScreenPosition(const JvsRequest* request, const JvsAnswer* answer,
                           uint8_t destination[4]) {
    if (request == nullptr || answer == nullptr || destination == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    // Five bytes are the report byte and the four data bytes, so the copy below needs no further
    // check.
    int r = Locate(request, answer, 0x25, 5, &f);
    if (r != AM_JVS_OK) return r;
    memcpy(destination, answer->frame + f.pos + 1, 4);
    return AM_JVS_OK;
}

int amJvsGetMiscSwitch(const JvsRequest* request, const JvsAnswer* answer, uint32_t count,
                       uint8_t* destination) {
    if (request == nullptr || answer == nullptr || destination == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, 0x26, 1, &f);
    if (r != AM_JVS_OK) return r;
    const int bytes = Arg(request, f.command, 1);
    if (bytes < 0) return AM_JVS_ERR_ARGUMENT;
    // Takes the smaller of the requested and wanted sizes. Unlike amJvsGetSwitch, destination
    // bytes past n are left as they were.
    const uint32_t n = std::min<uint32_t>(uint32_t(bytes), count);
    if (f.pos + 2 + n > answer->length - 1u) return AM_JVS_ERR_REPORT;
    memcpy(destination, answer->frame + f.pos + 2, n);
    return AM_JVS_OK;
}

int amJvsGetPayoutRemain(const JvsRequest* request, const JvsAnswer* answer,
                         uint8_t destination[4]) {
    if (request == nullptr || answer == nullptr || destination == nullptr)
        return AM_JVS_ERR_ARGUMENT;
    Found f;
    int r = Locate(request, answer, 0x2E, 5, &f);
    if (r != AM_JVS_OK) return r;
    memcpy(destination, answer->frame + f.pos + 1, 4);
    return AM_JVS_OK;
}

int amJvsGetCoinDecreaseStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x30);
}
int amJvsGetPayoutAddStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x31);
}
int amJvsGetGeneralOutput1Status(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x32);
}
int amJvsGetAnalogOutputStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x33);
}
int amJvsGetCharacterOutputStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x34);
}
int amJvsGetCoinIncreaseStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x35);
}
int amJvsGetPayoutSubtractStatus(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x36);
}
int amJvsGetGeneralOutput2Status(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x37);
}
int amJvsGetGeneralOutput3Status(const JvsRequest* request, const JvsAnswer* answer) {
    return Status(request, answer, 0x38);
}
