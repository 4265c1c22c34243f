// The stream behind each file handle: reads whole sectors of one host file
// into a joint, at most `unit` sectors per server step.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/file/afs_internal.h"

namespace {

using ull = unsigned long long;

// Sectors of one host read (keeps its byte count well inside 32 bits).
constexpr uint32_t kMaxRun = 65536;

// Stores a sector that went through the bounce buffer: drops what the joint
// skips and nothing past its capacity.
void PutBounced(AfsJoint* j, const uint8_t* sector) {
    size_t from = std::min<size_t>(j->skip, AFS_SECTOR_SIZE);
    j->skip -= from;
    const size_t n = std::min(size_t(AFS_SECTOR_SIZE) - from, j->capacity - j->written);
    if (n > 0) std::memcpy(j->data + j->written, sector + from, n);
    j->written += n;
}

// Reads n sectors at the stream position into dst. A last partial sector of
// the host file is completed with zeros. Answers the sectors obtained, or -1
// on a host read error; fewer than n means the file ended.
int64_t ReadSectors(AfsStream* s, uint8_t* dst, uint32_t n) {
    const uint64_t bytes = uint64_t(n) * AFS_SECTOR_SIZE;
    const int64_t got = AfsHost().read(AfsHost().user, s->host, s->position * AFS_SECTOR_SIZE,
                                       dst, uint32_t(bytes));
    if (got < 0) return -1;
    uint64_t sectors = uint64_t(got) / AFS_SECTOR_SIZE;
    const uint64_t part = uint64_t(got) % AFS_SECTOR_SIZE;
    if (part != 0) {
        std::memset(dst + got, 0, AFS_SECTOR_SIZE - part);
        ++sectors;
    }
    return int64_t(sectors);
}

void Advance(AfsStream* s, uint32_t sectors) {
    s->position += sectors;
    s->remaining -= sectors;
    s->done += sectors;
}

}  // namespace

bool AfsStreamOpen(AfsStream* s, const char* name) {
    s->host = nullptr;
    s->status = AFS_STAT_STOP;
    s->joint = nullptr;
    s->position = 0;
    s->remaining = 0;
    s->done = 0;
    s->unit = AFS_REQUEST_UNIT;
    std::snprintf(s->name, sizeof s->name, "%s", name);
    s->host = AfsHost().open(AfsHost().user, name);
    if (s->host == nullptr) {
        AfsKitError("AFS: can't open file '%s'.", s->name);
        return false;
    }
    s->fileBytes = AfsHost().size(AfsHost().user, s->host);
    if (s->fileBytes < 0) {
        AfsKitError("AFS: can't get the size of '%s'.", s->name);
        AfsStreamClose(s);
        return false;
    }
    return true;
}

void AfsStreamClose(AfsStream* s) {
    if (s->host != nullptr) AfsHost().close(AfsHost().user, s->host);
    s->host = nullptr;
    s->status = AFS_STAT_STOP;
    s->joint = nullptr;
}

void AfsStreamStart(AfsStream* s, AfsJoint* joint, uint64_t startSector, uint32_t sectors,
                    uint32_t unit) {
    s->joint = joint;
    s->position = startSector;
    s->remaining = sectors;
    s->done = 0;
    s->unit = unit > 0 ? unit : 1;
    s->status = sectors > 0 ? AFS_STAT_READING : AFS_STAT_READ_END;
}

void AfsStreamStop(AfsStream* s) {
    s->status = AFS_STAT_STOP;
    s->remaining = 0;
    s->joint = nullptr;
}

void AfsStreamServer(AfsStream* s) {
    if (s->status != AFS_STAT_READING) return;
    uint32_t budget = s->unit;
    while (budget > 0 && s->remaining > 0) {
        AfsJoint* j = s->joint;
        uint32_t n = std::min({budget, s->remaining, kMaxRun});
        const size_t room = j->capacity - j->written;
        int64_t got;
        if (j->skip == 0 && room >= size_t(AFS_SECTOR_SIZE)) {
            // Whole sectors that fit go straight into the caller's memory.
            n = uint32_t(std::min<size_t>(n, room / AFS_SECTOR_SIZE));
            got = ReadSectors(s, j->data + j->written, n);
            if (got > 0) j->written += size_t(got) * AFS_SECTOR_SIZE;
        } else {
            n = 1;
            got = ReadSectors(s, s->bounce, 1);
            if (got > 0) PutBounced(j, s->bounce);
        }
        if (got < 0) {
            AfsKitError("AFS: read error in '%s' at sector %llu.", s->name, ull(s->position));
            s->status = AFS_STAT_ERROR;
            return;
        }
        Advance(s, uint32_t(got));
        budget -= uint32_t(got);
        if (uint32_t(got) < n) {
            AfsKitError("AFS: sector %llu lies past the end of '%s'.", ull(s->position), s->name);
            s->status = AFS_STAT_ERROR;
            return;
        }
    }
    if (s->remaining == 0) s->status = AFS_STAT_READ_END;
}
