/*
 * Parses an ADX header in stages, with optional fields read only when the length field h is large
 * enough. The fixed fields come first, then the checks that the decoder's arithmetic and arrays
 * depend on, then the history, loop and info parts. Later stages rely on earlier ones: the version
 * picks the loop offset, and the loop count decides where the info block is looked for. Bad basic
 * fields refuse the stream, while bad loop points only switch looping off.
 */
#include "platform/sound_formats/adx_header.h"

#include <cstring>

#include "framework/core/debug.h"
#include "platform/sound_formats/be_bytes.h"

namespace {

bool Refuse(const char* why) {
    PlErrorPrintf("[ADX] %s", why);
    return false;
}

void ReadLoop(const uint8_t* p, AdxLoop* loop) {
    loop->alignment = int16_t(LoadBe16(p + 0));
    loop->count = LoadBe16(p + 2);
    loop->type = LoadBe16(p + 6);
    loop->startSample = LoadBe32(p + 8);
    loop->startByte = LoadBe32(p + 12);
    loop->endSample = LoadBe32(p + 16);
    loop->endByte = LoadBe32(p + 20);
}

void ReadInfo(const uint8_t* p, AdxInfoBlock* info) {
    info->present = true;
    info->length = LoadBe32(p + 4);
    std::memcpy(info->identifier, p + 8, 16);
    info->values[0] = int16_t(LoadBe16(p + 24));
    info->values[1] = int16_t(LoadBe16(p + 28));
    info->values[2] = int16_t(LoadBe16(p + 30));
}

}  // namespace

int32_t AdxPeekHeaderLength(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4 || data[0] != 0x80 || data[1] != 0x00) return -1;
    return LoadBe16(data + 2);
}

bool AdxReadHeader(const uint8_t* data, size_t size, AdxHeader* header) {
    *header = AdxHeader{};
    const int32_t h = AdxPeekHeaderLength(data, size);
    if (h < 0) return Refuse("not an ADX stream");
    // The header takes h + 4 bytes, so h = 12 is the least that covers bytes 0 to 15 read below.
    if (h < 12 || size_t(h) + 4 > size) return Refuse("header cut short");
    header->dataOffset = uint32_t(h) + 4;
    header->encoding = data[4];
    header->blockSize = data[5];
    header->bitsPerSample = data[6];
    header->channels = data[7];
    header->sampleRate = LoadBe32(data + 8);
    header->totalSamples = LoadBe32(data + 12);
    // h = 14 makes byte 17 the last header byte, just enough for this field.
    if (h > 13) header->cutoff = LoadBe16(data + 16);
    if (h > 15) {
        header->hasVersion = true;
        header->version = data[18];
        header->flags = data[19];
    }

    if (header->encoding >= 5) return Refuse("AHX stream: no AHX decoder attached");
    if (header->version >= 4 && header->flags != 0) return Refuse("scrambled encoding not supported");
    // Must precede the SamplesPerBlock() call below, which divides by this field.
    if (header->bitsPerSample == 0 || header->bitsPerSample > 16)
        return Refuse("bad bits per sample");
    // Two bytes of a block are its scale word; a size of 1 would also wrap the unsigned
    // subtraction in SamplesPerBlock().
    if (header->blockSize < 3) return Refuse("block size too small");
    if (header->SamplesPerBlock() == 0) return Refuse("block holds no samples");
    if (header->channels == 0 || header->channels > 2) return Refuse("bad channel count");
    if (header->sampleRate == 0) return Refuse("sampling rate 0");

    int32_t loopAt = -1;
    if (header->version == 3) {
        loopAt = 20;
    } else if (header->version == 4) {
        loopAt = 32;
        if (h > 27) {
            for (int c = 0; c < 2; ++c) {
                header->history[c][0] = int16_t(LoadBe16(data + 24 + c * 4));
                header->history[c][1] = int16_t(LoadBe16(data + 26 + c * 4));
            }
        }
    }
    if (loopAt < 0) return true;

    // A header too short for the loop fields leaves count at 0, so the loop stays off.
    if (h >= loopAt + 24) ReadLoop(data + loopAt, &header->loop);
    AdxLoop& loop = header->loop;
    loop.enabled = loop.count == 1;
    if (loop.enabled &&
        (loop.startSample > header->totalSamples || loop.endSample > header->totalSamples ||
         loop.startSample >= loop.endSample)) {
        PlWarningPrintf("[ADX] loop points outside the stream; loop off");
        loop.enabled = false;
    }

    // "AINF" after the loop fields, or 20 bytes earlier without a loop count.
    const int32_t infoAt = loopAt + 24 - (loop.count == 0 ? 20 : 0);
    // ReadInfo reads 32 bytes, hence the separate size test. A version 4 header with loop count 0
    // is searched at 32 + 24 - 20 = 36.
    if (h >= infoAt + 12 && size_t(infoAt) + 32 <= size && std::memcmp(data + infoAt, "AINF", 4) == 0)
        ReadInfo(data + infoAt, &header->info);
    return true;
}
