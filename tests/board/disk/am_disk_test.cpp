/*
 * Builds small disk volumes in memory, saves them as image files in the state directory and runs
 * the amDisk calls on them. A spec describes one image, from which a sealed header and repeatable
 * contents are made and laid out at a sector. A test then opens a table on the saved volume, fills
 * it by a search or an append, and checks, copies or clears images before it reloads the file to
 * compare bytes. Entries planned for a copy point into the source table, so that table is released
 * after the destination's.
 */
#include "board/disk/am_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/device/am_misc.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kSector = 512;

// Describes one image; the defaults give a 2,048-byte header and segments of 4, 4 and 2 KB in
// three 4 KB slots. The slots take 12 KB of the 16 KB area, so a default image covers 4 + 32 = 36
// sectors.
struct ImageSpec {
    const char* game = "GDUE";
    uint8_t major = 1;
    uint8_t minor = 0;
    uint32_t headerSize = 2048;
    uint32_t segmentKb = 4;
    uint32_t segmentCount = 3;
    uint32_t dataKb = 10;  // the last segment holds 2 KB of its 4 KB slot
    uint32_t areaKb = 16;  // 4 KB of padding behind the slots
    uint8_t second = 0;
    uint8_t seed = 1;
};

// Fills the data from a generator seeded by the spec, so MakeHeader and PutImage, which each call
// it, see the same bytes and the digests match.
std::vector<uint8_t> ImageData(const ImageSpec& s) {
    std::vector<uint8_t> data(size_t(s.dataKb) * 1024);
    uint32_t x = s.seed * 2654435761u + 1;
    for (uint8_t& b : data) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return data;
}

// Builds a header whose digests belong to ImageData(s). A spec may be deliberately impossible: the
// loop then leaves the digests it cannot compute at zero instead of reading past the data or
// writing past the digest table.
std::unique_ptr<AmDiskBootId> MakeHeader(const ImageSpec& s, const char* magic = "BTID") {
    auto h = std::make_unique<AmDiskBootId>();
    std::memset(h.get(), 0, sizeof *h);
    h->headerSize = s.headerSize;
    std::memcpy(h->magic, magic, 4);
    h->major = s.major;
    h->minor = s.minor;
    std::memcpy(h->gameId, s.game, 4);
    h->year = 2007;
    h->month = 2;
    h->day = 14;
    h->hour = 17;
    h->minute = 39;
    h->second = s.second;
    h->areaKb = s.areaKb;
    h->dataKb = s.dataKb;
    h->segmentCount = s.segmentCount;
    h->segmentKb = s.segmentKb;
    std::vector<uint8_t> data = ImageData(s);
    for (uint32_t i = 0; i < s.segmentCount && i < AM_DISK_MAX_SEGMENTS; ++i) {
        size_t begin = size_t(i) * s.segmentKb * 1024;
        // The last segment is hashed over its real data only, 2 KB by default, and not over its
        // full slot.
        size_t end = std::min(data.size(), begin + size_t(s.segmentKb) * 1024);
        // With 5000 segments of 4 KB and 10 KB of data, segment 3 begins at 12,288, past the end
        // at 10,240, and the loop stops there.
        if (begin >= end) break;
        AmMiscMd5Context md5;
        amMiscMd5Init(&md5);
        amMiscMd5Update(&md5, uint32_t(end - begin), data.data() + begin);
        amMiscMd5Final(&md5);
        std::memcpy(h->md5[i], md5.digest, 16);
    }
    // Sealing comes last because the check value covers the fields and digests written above.
    amDiskBootIdSeal(h.get());
    return h;
}

// Sectors an image takes on a volume: its header and its area.
uint32_t ImageSectors(const ImageSpec& s) { return s.headerSize / kSector + s.areaKb * 2; }

// A volume image file of the state directory, built in memory.
class VolumeFile {
public:
    explicit VolumeFile(size_t bytes, uint8_t fill = 0) : m_bytes(bytes, fill) {}
    // Writes the image's header and data at the sector.
    void PutImage(uint32_t sector, const ImageSpec& s, const char* magic = "BTID") {
        auto h = MakeHeader(s, magic);
        PutHeader(sector, *h);
        std::vector<uint8_t> data = ImageData(s);
        uint8_t* base = &m_bytes[size_t(sector) * kSector + s.headerSize];
        for (uint32_t i = 0; i < s.segmentCount; ++i) {
            size_t begin = size_t(i) * s.segmentKb * 1024;
            // Every segment of the spec must hold some data: data.size() - begin is unsigned and
            // would wrap for a segment that starts past the end. Bytes of the last slot behind the
            // data keep the volume's fill value.
            size_t n = std::min(data.size() - begin, size_t(s.segmentKb) * 1024);
            std::memcpy(base + begin, data.data() + begin, n);
        }
    }
    void PutHeader(uint32_t sector, const AmDiskBootId& h) {
        // Copies as many bytes as the header claims, so headerSize must not be larger than
        // AmDiskBootId.
        std::memcpy(&m_bytes[size_t(sector) * kSector], &h, h.headerSize);
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    // Changes made through Bytes() reach the device file only here, so a test saves before it
    // opens a table on the volume.
    void Save(const char* device) const {
        ASSERT_TRUE(
            PlatformWriteFileAtomic(PlatformMapPath(device), m_bytes.data(), m_bytes.size()));
    }
    static std::vector<uint8_t> Load(const char* device) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(PlatformReadFile(PlatformMapPath(device), bytes));
        return bytes;
    }

private:
    std::vector<uint8_t> m_bytes;
};

std::unique_ptr<AmDiskVolume> NewTable() {
    auto t = std::make_unique<AmDiskVolume>();
    amDiskVolumeInit(t.get());
    return t;
}

class AmDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("GAME_ON_BOARD");
        amDiskInit();
        amDiskDebugLevel = 0;
    }
    void TearDown() override {
        amDiskDebugLevel = 0;
        amDiskExit();
    }
    ScopedStateDir m_state;
};

}  // namespace

// Spoils a valid header one case at a time and looks for the message of the check that refuses it.
TEST_F(AmDiskTest, HeaderValidity) {
    ImageSpec spec;
    auto valid = MakeHeader(spec);
    EXPECT_EQ(amDiskBootIdIsValid(valid.get()), 1);
    EXPECT_EQ(amDiskBootIdIsValid(MakeHeader(spec, "SKIP").get()), 1);
    EXPECT_EQ(amDiskBootIdIsValid(nullptr), 0);

    struct Case {
        const char* name;
        void (*edit)(AmDiskBootId&);
        // Set where the check value must match again after the edit; otherwise a stale value could
        // be reported before the field under test is reached. It stays false where the stale value
        // itself is the fault, and for size 34816, which is reported ahead of the check value.
        bool reseal;
        const char* message;
    } cases[] = {
        {"size 34816", [](AmDiskBootId& h) { h.headerSize = 34816; }, false,
         "Invalid header size."},
        {"size 3000", [](AmDiskBootId& h) { h.headerSize = 3000; }, true, "Invalid header size."},
        {"check value", [](AmDiskBootId& h) { h.hour ^= 1; }, false, "Crc broken."},
        {"magic", [](AmDiskBootId& h) { std::memcpy(h.magic, "BTIX", 4); }, true,
         "Unknown magic header."},
        {"format 1", [](AmDiskBootId& h) { h.format = 1; }, true, "Unknown header format."},
        {"2017 segments",
         [](AmDiskBootId& h) {
             // The digests start at byte 512, so a 32,768-byte header holds (32768 - 512) / 16 =
             // 2016 of them and 2017 is one too many. In a 2,048-byte header the limit is 96,
             // hence the case of 97.
             h.headerSize = 32768;
             h.segmentCount = 2017;
         },
         true, "Invalid segment count."},
        {"digests beyond the header", [](AmDiskBootId& h) { h.segmentCount = 97; }, true,
         "Invalid segment count."},
        {"data short of the segments", [](AmDiskBootId& h) { h.dataKb = 8; }, true,
         "Invalid data size."},
        {"data beyond the slots", [](AmDiskBootId& h) { h.dataKb = 13; }, true,
         "Invalid data size."},
        {"zero segment size", [](AmDiskBootId& h) { h.segmentKb = 0; }, true, "Invalid data size."},
        {"slots beyond the area", [](AmDiskBootId& h) { h.areaKb = 11; }, true,
         "Segments beyond the image area."},
    };
    // Several sizes sit just outside their limits: three 4 KB segments need more than 8 KB and at
    // most 12 KB of data, so 8 and 13 fail, and an area of 11 KB cannot hold the 12 KB of slots.
    for (const Case& c : cases) {
        auto h = MakeHeader(spec);
        c.edit(*h);
        if (c.reseal) amDiskBootIdSeal(h.get());
        amDiskDebugLevel = 1;
        DebugCapture capture;
        EXPECT_EQ(amDiskBootIdIsValid(h.get()), 0) << c.name;
        EXPECT_TRUE(capture.Contains(std::string("amDiskBootIdIsValid: ") + c.message + "\n"))
            << c.name << ": " << capture.Text();
        amDiskDebugLevel = 0;
    }
    // 96 segments of digests fill a 2,048-byte header exactly; a placeholder's
    // segment fields are not looked at.
    ImageSpec wide{"GDUE", 1, 0, 2048, 1, 96, 96, 96};
    EXPECT_EQ(amDiskBootIdIsValid(MakeHeader(wide).get()), 1);
    ImageSpec odd;
    odd.segmentCount = 5000;
    EXPECT_EQ(amDiskBootIdIsValid(MakeHeader(odd, "SKIP").get()), 1);
    EXPECT_EQ(amDiskBootIdIsValid(MakeHeader(odd).get()), 0);
}

// Recomputes the check value separately: a CRC-32 over 2,044 bytes, from byte 4 to the end of the
// 2,048-byte header, started with 0xFFFFFFFF.
TEST_F(AmDiskTest, SealStoresTheJamcrcOfTheHeader) {
    auto h = MakeHeader(ImageSpec{});
    uint32_t table[256];
    amMiscCrc32Table(table);
    uint32_t expected =
        amMiscCrc32(table, 2044, reinterpret_cast<uint8_t*>(h.get()) + 4, 0xFFFFFFFFu);
    // The stored field is outside the summed range, so clearing it does not change the result and
    // proves that the call writes it again.
    h->crc = 0;
    EXPECT_EQ(amDiskBootIdSeal(h.get()), expected);
    EXPECT_EQ(h->crc, expected);
}

// amDiskBootIdIsNewer(a, b) asks whether b was built later than a. Equal times, a different minor
// version and a placeholder all give 0.
TEST_F(AmDiskTest, NewerComparesBuildTimesOfTheSameVersion) {
    ImageSpec a;
    ImageSpec b = a;
    b.second = 1;
    auto ha = MakeHeader(a);
    auto hb = MakeHeader(b);
    EXPECT_EQ(amDiskBootIdIsNewer(ha.get(), hb.get()), 1);
    EXPECT_EQ(amDiskBootIdIsNewer(hb.get(), ha.get()), 0);
    EXPECT_EQ(amDiskBootIdIsNewer(ha.get(), ha.get()), 0);
    hb->year = 2006;  // the year counts first
    EXPECT_EQ(amDiskBootIdIsNewer(ha.get(), hb.get()), 0);
    ImageSpec other = b;
    other.minor = 1;
    EXPECT_EQ(amDiskBootIdIsNewer(ha.get(), MakeHeader(other).get()), 0);
    EXPECT_EQ(amDiskBootIdIsNewer(ha.get(), MakeHeader(b, "SKIP").get()), 0);
}

TEST_F(AmDiskTest, SearchStepsOverPlaceholders) {
    ImageSpec skip;
    ImageSpec image;
    image.minor = 3;
    VolumeFile volume(256 * 1024);
    volume.PutImage(0, skip, "SKIP");
    // The placeholder takes 36 sectors, so the real image starts at sector 36, or byte 18,432.
    volume.PutImage(ImageSectors(skip), image);
    volume.Save("/dev/hdb3");

    auto t = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/hdb3"), 0);
    EXPECT_GT(t->fd, 0);
    amDiskDebugLevel = 1;
    DebugCapture capture;
    EXPECT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    EXPECT_TRUE(capture.Contains("amDiskVolumeSearch: Total 1 release image(s) found.\n"))
        << capture.Text();
    ASSERT_EQ(t->count, 1u);
    EXPECT_EQ(t->skipped, 1u);
    const AmDiskImageEntry& e = t->entries[0];
    EXPECT_EQ(e.sector, ImageSectors(skip));
    EXPECT_EQ(e.fd, t->fd);
    EXPECT_EQ(e.header.minor, 3);
    EXPECT_EQ(e.copy, 0u);
    EXPECT_EQ(e.source, nullptr);
    // Segments count as present after a search; the check below is what compares them with their
    // digests.
    EXPECT_EQ(e.status[0], 1);
    EXPECT_EQ(t->totalSegments, 3u);
    EXPECT_EQ(t->totalKb, 10u);
    EXPECT_EQ(t->totalPendingSegments, 0u);

    // Checking finds every segment; a damaged one stays pending.
    EXPECT_EQ(amDiskVolumeCheckDisk(t.get(), 0), 0);
    EXPECT_EQ(t->totalPendingSegments, 0u);
    amDiskVolumeRelease(t.get());
    EXPECT_EQ(t->fd, -1);

    // 18,432 + 2,048 + 4,096 + 7 is byte 7 of segment 1. Flipping its bits changes the segment's
    // digest but leaves the header and its check value intact, so the image is still found.
    volume.Bytes()[size_t(ImageSectors(skip)) * kSector + 2048 + 4096 + 7] ^= 0xFF;  // segment 1
    volume.Save("/dev/hdb3");
    t = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    amDiskDebugLevel = 2;
    capture.Clear();
    // A damaged segment is not an error of the call: it returns 0 and reports the damage through
    // status and the pending totals.
    EXPECT_EQ(amDiskVolumeCheckDisk(t.get(), 0), 0);
    EXPECT_EQ(t->entries[0].status[0], 1);
    EXPECT_EQ(t->entries[0].status[1], 0);
    EXPECT_EQ(t->entries[0].status[2], 1);
    EXPECT_EQ(t->entries[0].pendingSegments, 1u);
    EXPECT_EQ(t->entries[0].pendingKb, 4u);
    EXPECT_EQ(t->totalPendingKb, 4u);
    EXPECT_TRUE(capture.Contains("  1, \n")) << capture.Text();
    amDiskVolumeRelease(t.get());
}

TEST_F(AmDiskTest, SearchRefusesHeadersThatOverrunTheTables) {
    ImageSpec good;
    ImageSpec bad;
    bad.headerSize = 32768;
    bad.segmentCount = 2100;  // sealed, but more segments than the status table holds
    bad.segmentKb = 1;
    // The data and area sizes agree with the segment count, so the count itself is what gets this
    // header refused. No data is placed for it, since the search has to stop at the header.
    bad.dataKb = 2100;
    bad.areaKb = 2100;
    VolumeFile volume(4 * 1024 * 1024);
    volume.PutImage(0, good);
    auto h = MakeHeader(bad);
    volume.PutHeader(ImageSectors(good), *h);
    volume.Save("/dev/hdb3");
    auto t = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    EXPECT_EQ(t->count, 1u);
    amDiskVolumeRelease(t.get());
}

TEST_F(AmDiskTest, CopiesTwoVersionsOntoAClearedVolumeAndVerifiesThem) {
    ImageSpec v0;
    ImageSpec v1;
    v1.minor = 1;
    v1.seed = 2;
    v1.headerSize = 4096;  // laid out by the source's own header
    ImageSpec foreign;
    foreign.game = "XXXX";
    VolumeFile source(512 * 1024);
    source.PutImage(0, v0);
    // v0 takes sectors 0 to 35, the foreign image 36 to 71, and v1 starts at 72.
    source.PutImage(ImageSectors(v0), foreign);
    source.PutImage(ImageSectors(v0) + ImageSectors(foreign), v1);
    source.Save("/dev/hda3");
    VolumeFile destination(512 * 1024, 0xAA);  // old contents everywhere
    destination.Save("/dev/hdb3");

    auto src = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(src.get(), "/dev/hda3"), 0);
    // The walk ends at the first unreadable header with -6; its images stay.
    EXPECT_EQ(amDiskSrcVolumeSearch(src.get(), "GDUE", 1, 0), -6);
    ASSERT_EQ(src->count, 2u);
    EXPECT_EQ(src->skipped, 1u);

    auto dst = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(dst.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskDstVolumeSearch(src.get(), dst.get(), "GDUE", 1, 0), 0);
    ASSERT_EQ(dst->count, 2u);
    EXPECT_EQ(dst->entries[0].sector, 0u);
    // The foreign image is not planned, so the second copy moves up to sector 36 from sector 72 in
    // the source.
    EXPECT_EQ(dst->entries[1].sector, ImageSectors(v0));
    for (int i = 0; i < 2; ++i) {
        const AmDiskImageEntry& e = dst->entries[i];
        EXPECT_EQ(e.copy, 1u);
        // The entry points into the source table, so src has to stay alive until the copying is
        // done.
        EXPECT_EQ(e.source, &src->entries[i]);
        EXPECT_EQ(e.header.minor, i);
    }

    AmDiskProgress progress{};
    for (int i = 0; i < 2; ++i) {
        // The order matters: the check marks the segments that differ, the copy works from those
        // marks, the verification follows it, and the header is written last so that it vouches
        // only for data already in place.
        EXPECT_EQ(amDiskVolumeCheckDiskEx(dst.get(), i, &progress), 0);
        EXPECT_EQ(dst->entries[i].pendingSegments, 3u);
        EXPECT_EQ(amDiskVolumeCopyDiskEx(dst.get(), i, &progress), 0);
        EXPECT_EQ(progress.image, uint32_t(i));
        EXPECT_EQ(progress.segment, 2u);
        EXPECT_EQ(amDiskVolumeVerifyDiskEx(dst.get(), i, &progress), 0);
        EXPECT_EQ(amDiskVolumeCopyBootId(dst.get(), i), 0);
        EXPECT_EQ(amDiskVolumeCheckCopiedBootId(dst.get(), i), 0);
    }
    EXPECT_FLOAT_EQ(progress.percent, 100.0f);
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());

    // The destination now holds both images, and every segment checks.
    std::vector<uint8_t> bytes = VolumeFile::Load("/dev/hdb3");
    // Byte 10,240 begins the third slot. Its 2 KB of data end at 12,288, and the copy must clear
    // the old 0xAA from there to the slot's end at 14,336.
    size_t lastSlot = 2048 + 2 * 4096;
    for (size_t i = lastSlot + 2048; i < lastSlot + 4096; ++i) {
        ASSERT_EQ(bytes[i], 0) << "last slot not cleared at " << i;
    }
    EXPECT_EQ(bytes[lastSlot + 4096], 0xAA);  // the padding is not touched by the copy
    auto check = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(check.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(check.get(), 0), 0);
    ASSERT_EQ(check->count, 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(amDiskVolumeCheckDisk(check.get(), i), 0);
        EXPECT_EQ(check->entries[i].pendingSegments, 0u);
    }
    EXPECT_EQ(check->entries[1].header.headerSize, 4096u);
    amDiskVolumeRelease(check.get());

    // A second pass finds everything in place: nothing to copy.
    src = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(src.get(), "/dev/hda3"), 0);
    amDiskSrcVolumeSearch(src.get(), "GDUE", 1, 0);
    dst = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(dst.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskDstVolumeSearch(src.get(), dst.get(), "GDUE", 1, 0), 0);
    ASSERT_EQ(dst->count, 2u);
    EXPECT_EQ(dst->entries[0].copy, 0u);  // same build time: not newer
    // Here 1 means that there was nothing to do, unlike the negative results for failures.
    EXPECT_EQ(amDiskVolumeCopyBootId(dst.get(), 0), 1);
    EXPECT_EQ(amDiskVolumeCheckDisk(dst.get(), 0), 0);
    EXPECT_EQ(amDiskVolumeCopyDisk(dst.get(), 0), 1);
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());
}

TEST_F(AmDiskTest, NewerSourceMarksAnImageForCopy) {
    ImageSpec old;
    ImageSpec fresh = old;
    // Both volumes hold the same version; only the build second differs, 30 against 0, and that
    // alone decides for a copy.
    fresh.second = 30;
    VolumeFile source(256 * 1024);
    source.PutImage(0, fresh);
    source.Save("/dev/hda3");
    VolumeFile destination(256 * 1024);
    destination.PutImage(0, old);
    destination.Save("/dev/hdb3");
    auto src = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(src.get(), "/dev/hda3"), 0);
    amDiskSrcVolumeSearch(src.get(), "GDUE", 1, 0);
    auto dst = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(dst.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskDstVolumeSearch(src.get(), dst.get(), "GDUE", 1, 0), 0);
    ASSERT_EQ(dst->count, 1u);
    EXPECT_EQ(dst->entries[0].copy, 1u);
    EXPECT_EQ(dst->entries[0].header.second, 30);  // the source's header replaces the copy
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());
}

TEST_F(AmDiskTest, DeleteClearsEveryLaterHeader) {
    ImageSpec s;
    VolumeFile volume(256 * 1024);
    for (uint8_t i = 0; i < 3; ++i) {
        s.minor = i;
        volume.PutImage(i * ImageSectors(s), s);
    }
    volume.Save("/dev/hdb3");
    auto t = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(t.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    ASSERT_EQ(t->count, 3u);
    EXPECT_EQ(amDiskVolumeDelete(t.get(), 3), -1);
    // Deleting entry 0 drops the images behind it as well, because a search that reaches a cleared
    // header goes no further and could not find them.
    EXPECT_EQ(amDiskVolumeDelete(t.get(), 0), 0);
    EXPECT_EQ(t->count, 0u);
    EXPECT_EQ(t->totalSegments, 0u);
    EXPECT_GT(t->fd, 0);  // the table's device stays open
    amDiskVolumeRelease(t.get());

    std::vector<uint8_t> bytes = VolumeFile::Load("/dev/hdb3");
    for (uint32_t i = 0; i < 3; ++i) {
        size_t at = size_t(i) * ImageSectors(s) * kSector;
        for (size_t k = 0; k < 2048; ++k) ASSERT_EQ(bytes[at + k], 0) << "image " << i;
        // Three bytes are combined because a single generated data byte may well be zero.
        EXPECT_NE(bytes[at + 2048] | bytes[at + 2049] | bytes[at + 2050], 0);  // data stays
    }
    t = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    EXPECT_EQ(t->count, 0u);
    amDiskVolumeRelease(t.get());
}

TEST_F(AmDiskTest, ClearingAHeaderLeavesTheDataBehindIt) {
    ImageSpec s;
    VolumeFile volume(256 * 1024);
    volume.PutImage(0, s);
    volume.Save("/dev/hdb3");
    std::vector<uint8_t> before = volume.Bytes();
    auto t = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(t.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    EXPECT_EQ(amDiskVolumeClearBootId(t.get(), 0), 0);
    EXPECT_EQ(amDiskVolumeClearBootId(t.get(), 1), -1);
    amDiskVolumeRelease(t.get());
    std::vector<uint8_t> after = VolumeFile::Load("/dev/hdb3");
    // Clearing overwrites the header with 0xE0 bytes, where a delete leaves zeros; either way it
    // no longer counts as an image.
    for (size_t i = 0; i < 2048; ++i) ASSERT_EQ(after[i], 0xE0);
    EXPECT_TRUE(std::equal(after.begin() + 2048, after.end(), before.begin() + 2048));
    auto cleared = std::make_unique<AmDiskBootId>();
    std::memcpy(cleared.get(), after.data(), sizeof *cleared);
    EXPECT_EQ(amDiskBootIdIsValid(cleared.get()), 0);
}

TEST_F(AmDiskTest, PaddingFillsTheGapBehindTheSlots) {
    ImageSpec padded;
    ImageSpec tight;
    tight.areaKb = 12;
    VolumeFile volume(256 * 1024, 0x55);
    volume.PutImage(0, padded);
    volume.PutImage(ImageSectors(padded), tight);
    volume.Save("/dev/hdb3");
    auto t = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(t.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    ASSERT_EQ(t->count, 2u);
    EXPECT_EQ(amDiskVolumeClearDiskPadding(t.get(), 0, 0xFF), 0);
    EXPECT_EQ(amDiskVolumeClearDiskPadding(t.get(), 1, 0xFF), 1);
    amDiskVolumeRelease(t.get());
    std::vector<uint8_t> bytes = VolumeFile::Load("/dev/hdb3");
    // The header and 12 KB of slots end at byte 14,336. The padding runs 4,096 bytes to 18,432,
    // which is sector 36, where the second image's header starts.
    size_t gap = 2048 + 12 * 1024;
    EXPECT_EQ(bytes[gap - 1], volume.Bytes()[gap - 1]);
    for (size_t i = gap; i < gap + 4096; ++i) ASSERT_EQ(bytes[i], 0xFF);
    EXPECT_EQ(bytes[gap + 4096], volume.Bytes()[gap + 4096]);  // the next header
}

TEST_F(AmDiskTest, AppendWritesTheHeaderBehindThePreviousImage) {
    ImageSpec s;
    VolumeFile source(256 * 1024);
    source.PutImage(0, s);
    source.Save("/dev/hda3");
    VolumeFile(256 * 1024).Save("/dev/hdb3");
    auto src = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(src.get(), "/dev/hda3"), 0);
    amDiskSrcVolumeSearch(src.get(), "GDUE", 1, 0);
    ASSERT_EQ(src->count, 1u);
    auto dst = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(dst.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskVolumeAppend(dst.get(), &src->entries[0]), 0);
    EXPECT_EQ(amDiskVolumeAppend(dst.get(), &src->entries[0]), 0);
    ASSERT_EQ(dst->count, 2u);
    EXPECT_EQ(dst->entries[1].sector, ImageSectors(s));
    EXPECT_EQ(dst->entries[1].copy, 1u);
    // Eight more appends bring the table to ten entries, which is all it takes; the eleventh
    // returns 1. Ten images need 10 * 36 * 512 = 184,320 bytes and fit the 256 KB volume.
    for (int i = 2; i < 10; ++i) amDiskVolumeAppend(dst.get(), &src->entries[0]);
    EXPECT_EQ(amDiskVolumeAppend(dst.get(), &src->entries[0]), 1);
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());
    auto check = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(check.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskVolumeSearch(check.get(), 0), 0);
    // Each append wrote its header to the disk, so a fresh table finds all ten even though no
    // segment was copied.
    EXPECT_EQ(check->count, 10u);
    amDiskVolumeRelease(check.get());
}

TEST_F(AmDiskTest, NothingIsWrittenPastTheEndOfAVolume) {
    ImageSpec s;
    VolumeFile source(256 * 1024);
    source.PutImage(0, s);
    source.Save("/dev/hda3");
    // Segment 0 ends at 6 KB; segment 1 would run from 6 KB to 10 KB and cross the end at 8 KB.
    VolumeFile(8 * 1024).Save("/dev/hdb3");  // room for the header and one segment
    auto src = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(src.get(), "/dev/hda3"), 0);
    amDiskSrcVolumeSearch(src.get(), "GDUE", 1, 0);
    auto dst = NewTable();
    ASSERT_EQ(amDiskDstVolumeOpen(dst.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeAppend(dst.get(), &src->entries[0]), 0);
    EXPECT_EQ(amDiskVolumeCheckDisk(dst.get(), 0), 0);
    EXPECT_EQ(dst->entries[0].pendingSegments, 3u);
    amDiskDebugLevel = 1;
    DebugCapture capture;
    EXPECT_EQ(amDiskVolumeCopyDisk(dst.get(), 0), -2);
    EXPECT_TRUE(capture.Contains("amDiskSegmentCopy(fd=")) << capture.Text();
    EXPECT_EQ(amDiskVolumeClearDiskPadding(dst.get(), 0, 0), -2);
    amDiskVolumeRelease(dst.get());
    amDiskVolumeRelease(src.get());
    // A regular file would grow if anything were written past its end, so an unchanged size shows
    // that nothing was.
    EXPECT_EQ(VolumeFile::Load("/dev/hdb3").size(), 8u * 1024);
}

TEST_F(AmDiskTest, ProgressAbortAndRanges) {
    ImageSpec a;
    ImageSpec b;
    b.minor = 1;
    b.dataKb = 12;
    VolumeFile volume(256 * 1024);
    volume.PutImage(0, a);
    volume.PutImage(ImageSectors(a), b);
    volume.Save("/dev/hdb3");
    auto t = NewTable();
    ASSERT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/hdb3"), 0);
    ASSERT_EQ(amDiskVolumeSearch(t.get(), 0), 0);
    AmDiskProgress p{};
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), 0, 0, &p), 0);
    // The whole job is 10 + 12 = 22 KB. Segment 1 of image 1 stands for the 10 KB of image 0 plus
    // 2 * 4 KB, so 18 of 22.
    EXPECT_FLOAT_EQ(p.percent, 4.0f * 100 / 22);
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), 0, 2, &p), 0);
    EXPECT_FLOAT_EQ(p.percent, 10.0f * 100 / 22);  // the last segment counts the whole data
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), 1, 1, &p), 0);
    EXPECT_FLOAT_EQ(p.percent, 18.0f * 100 / 22);
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), 2, 0, &p), -1);
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), 0, 3, &p), -1);
    EXPECT_EQ(amDiskVolumeGetProgress(t.get(), -1, 0, &p), -1);
    EXPECT_EQ(amDiskVolumeCheckDisk(t.get(), 2), -1);
    EXPECT_EQ(amDiskVolumeCopyDisk(t.get(), -1), -1);
    EXPECT_EQ(amDiskVolumeCopyBootId(t.get(), 0), 1);
    EXPECT_EQ(amDiskVolumeCheckCopiedBootId(t.get(), 0), 1);
    // Pending segments but no source.
    t->entries[0].pendingSegments = 1;
    // The pending segment was forced by hand; an entry found by a plain search has no source to
    // copy from, so the copy fails with -4.
    EXPECT_EQ(amDiskVolumeCopyDisk(t.get(), 0), -4);

    // An abort holds for the table's later calls and is looked at first: the entry that gave -4
    // above now gives 2.
    EXPECT_EQ(amDiskVolumeAbort(t.get()), 0);
    EXPECT_EQ(amDiskVolumeCheckDisk(t.get(), 0), 2);
    EXPECT_EQ(amDiskVolumeCopyDisk(t.get(), 0), 2);
    EXPECT_EQ(amDiskVolumeVerifyDisk(t.get(), 0), 2);
    amDiskVolumeRelease(t.get());
}

TEST_F(AmDiskTest, OpenAndSearchFailures) {
    auto t = NewTable();
    amDiskDebugLevel = 1;
    DebugCapture capture;
    EXPECT_EQ(amDiskVolumeSearch(t.get(), 0), -1);
    EXPECT_TRUE(capture.Contains("amDiskVolumeSearch: device not open.\n"));
    EXPECT_EQ(amDiskSrcVolumeOpen(t.get(), "/dev/missing"), -2);
    EXPECT_TRUE(capture.Contains("amDiskVolumeOpen: open failed.(err=2 / ")) << capture.Text();
    EXPECT_EQ(t->fd, -1);
    EXPECT_EQ(amDiskSrcVolumeSearch(t.get(), "GDUE", 1, 0), -1);
    EXPECT_EQ(amDiskDstVolumeSearch(nullptr, t.get(), "GDUE", 1, 0), -1);

    // An empty destination without a source: nothing to plan.
    VolumeFile(64 * 1024).Save("/dev/hdb3");
    ASSERT_EQ(amDiskDstVolumeOpen(t.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(amDiskDstVolumeSearch(nullptr, t.get(), "GDUE", 1, 0), 0);
    EXPECT_EQ(t->count, 0u);
    // Reopening closes the unused device first.
    int first = t->fd;
    ASSERT_EQ(amDiskDstVolumeOpen(t.get(), "/dev/hdb3"), 0);
    EXPECT_EQ(t->fd, first);
    amDiskVolumeRelease(t.get());
}

TEST_F(AmDiskTest, BootIdFileKeepsTheFirstSectorOfAnImageHeader) {
    std::string path = PlatformMapPath("/tmp/vexaboot/bootid");
    auto h = MakeHeader(ImageSpec{});
    EXPECT_EQ(amDiskBootIdFileWrite(nullptr), -1);
    ASSERT_EQ(amDiskBootIdFileWrite(h.get()), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 512);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    uint8_t sector[512];
    EXPECT_EQ(amDiskBootIdFileRead(nullptr), -1);
    ASSERT_EQ(amDiskBootIdFileRead(sector), 0);
    EXPECT_EQ(std::memcmp(sector, h.get(), 512), 0);

    // A placeholder's header leaves the file empty.
    ASSERT_EQ(amDiskBootIdFileWrite(MakeHeader(ImageSpec{}, "SKIP").get()), 0);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);

    EXPECT_EQ(amDiskBootIdFileRemove(), 0);
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_EQ(amDiskBootIdFileRead(sector), -5);
    EXPECT_EQ(amDiskBootIdFileRemove(), 0);
}

TEST_F(AmDiskTest, BootIdFileFollowsNoLinkAndRefusesAnOpenDirectory) {
    std::string path = PlatformMapPath("/tmp/vexaboot/bootid");
    std::string target = m_state.Path() + "/elsewhere";
    ASSERT_TRUE(PlatformWriteFileAtomic(target, "keep", 4));
    // The link takes the place of the boot id file; reading refuses it, and writing must replace
    // the link itself and leave its target's contents alone.
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    uint8_t sector[512];
    EXPECT_EQ(amDiskBootIdFileRead(sector), -5);
    auto h = MakeHeader(ImageSpec{});
    ASSERT_EQ(amDiskBootIdFileWrite(h.get()), 0);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(PlatformReadFile(target, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep");
    struct stat st;
    // lstat looks at the path itself; stat would follow a remaining link and report its target as
    // a regular file.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    std::string dir = m_state.Path() + "/boot";
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    DebugCapture capture(1);
    EXPECT_EQ(amDiskBootIdFileWrite(h.get()), -5);
    EXPECT_TRUE(capture.Contains("writable by everyone")) << capture.Text();
    chmod(dir.c_str(), 0755);
}
