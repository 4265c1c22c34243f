// Movies read from files through the movie layer's control object, as the
// game plays them: the files added by name under an assign, the first file's header
// analysed, the handle sized from it and started (one file, or a seamless
// list), then served frame by frame under a stepping fake clock to its end,
// an error or the passes given. Every frame handed to the output lies inside
// the handle's work and is no larger than the handle, and the framework heap
// gets every block back once the object is gone.
//
// First byte: the number of files (bits 0-1, one to three), the loop
// (bit 2); bit 3 wraps the first file's bytes as the video of a well-formed
// 64x48 movie (our writer's header and packets), so that mutations reach the
// decoder. Each file but the last has a two-byte length before its bytes;
// the last takes the rest.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/work/ml_sfd_work.h"
#include "tests/fuzz/fuzz_file_list.h"
#include "tests/fuzz/fuzz_state_dir.h"
#include "tools/formats/movie_writer.h"

namespace {

constexpr uint32_t kHeapBytes = 48u << 20;
constexpr int kAnalysePasses = 64;
constexpr int kPlayPasses = 400;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// The control object with the work part and an output that checks each
// frame's planes against the handle.
class FuzzControl : public MlSfdWork {
public:
    ~FuzzControl() override { ReleaseHandle(); }
    void FreeHandle() { ReleaseHandle(); }
    int CreateOutput() override { return 1; }
    void DestroyOutput() override {}
    void OutputFrame(MWPLY, MlSfdFrameInfo* frame) override {
        const MlSfdHandleParam* p = GetHandleParam();
        Require(frame->width > 0 && frame->height > 0);
        Require(frame->width <= p->maxWidth && frame->height <= p->maxHeight);
        if (p->work == nullptr) return;
        MlSfdPlaneLayout l;
        mwPlyCalcYccPlane(frame->buffer, frame->width, frame->height, &l);
        const uint8_t* begin = static_cast<const uint8_t*>(p->work);
        const uint8_t* end = begin + p->workSize;
        Require(static_cast<const uint8_t*>(frame->buffer) >= begin);
        Require(l.cr + size_t(l.crWidth) * size_t(frame->height / 2) <= end);
        ++frames;
    }
    int frames = 0;
};

uint32_t UsedBlocks(PlHeap* heap) {
    PlHeapInfo info{};
    heap->GetInfo(&info, 0);
    return info.usedCount;
}

PlHeap* TheHeap() {
    static PlHeap* heap = [] {
        auto* h = new PlHeap(PlReservationAlloc(kHeapBytes, 32), kHeapBytes, 32);
        Require(!h->IsFailed());
        PlHeapSetCurrent(h);
        return h;
    }();
    return heap;
}

std::vector<uint8_t> Wrapped(const uint8_t* data, size_t size) {
    MovieHeader h;
    h.fileType = 3;
    h.width = 64;
    h.height = 48;
    h.frameCount = 30;
    return MovieMux(h, std::vector<uint8_t>(data, data + size), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    std::filesystem::create_directories(FuzzStateDir() + "/movies");
    TheHeap();
    PlFileServerCreate();
    PlAdxSystemConfig config{};
    config.maxHandles = 4;
    PlAdxSystemInit(&config, 0);
    Require(PlFileServerAssign("movie+", PLFS_DEVICE_HOST, (FuzzStateDir() + "/movies/").c_str(), 1) == 1);
    Require(MlSfdSystemCreate(60.0f, 1) == 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    const int files = std::max(1, mode & 3);
    const std::string directory = FuzzStateDir() + "/movies";
    const std::vector<FuzzFilePiece> list = FuzzFileList(data + 1, size - 1, files);
    if (int(list.size()) != files) return 0;
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<uint8_t> bytes(list[i].data, list[i].data + list[i].size);
        if (i == 0 && (mode & 8) != 0) bytes = Wrapped(bytes.data(), bytes.size());
        std::ofstream(directory + "/" + std::to_string(i) + ".sfd", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    PlHeap* heap = TheHeap();
    const uint32_t used = UsedBlocks(heap);
    PlFakeClock clock(1000000000);
    {
        FuzzControl control;
        Require(control.RegistHeap(heap, 32u << 20, 32u << 20, 1, 0) == 1);
        for (int i = 0; i < files; ++i) {
            Require(control.AddFile("movie+", (std::to_string(i) + ".sfd").c_str()) == 1);
        }
        if (control.PrepareSystem() == 1) {
            for (int pass = 0; pass < kAnalysePasses && (control.GetFlags() & MLSFD_CONTROL_BUSY) != 0;
                 ++pass) {
                PlFileServerExecute();
                PlAdxServerExecute();
                MlSfdSystemServer();
            }
        }
        const MlSfdPlayParam play = {0x1E00000, 5, 1, MLSFD_COMPO_OPAQUE, MLSFD_BUFFER_PLANES,
                                     MLSFD_SOUND_ADX, 0, 1, 640, 480};
        if (control.Start(&play, (mode & 4) != 0 ? 1 : 0) == 1) {
            for (int pass = 0; pass < kPlayPasses; ++pass) {
                MlSfdSystemServer();
                if (control.IsError() || (control.GetFlags() & MLSFD_CONTROL_ENDED) != 0) break;
                clock.Advance(33334);
            }
        }
        control.Stop();
        control.FreeHandle();
        Require(control.UnregistHeap(heap) == 1);
    }
    Require(UsedBlocks(heap) == used);
    return 0;
}
