// Feeds arbitrary bytes to the movie header query and to the header
// analyser's memory mode: a header is accepted only with values in range,
// and nothing is read outside the bytes.
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "sound/movie/ml_sfd_analyze.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    std::vector<uint8_t> bytes(data, data + size);
    MlSfdHeaderInfo info;
    mwPlyGetHdrInf(bytes.data(), int32_t(bytes.size()), &info);
    if (info.playable != 0) {
        const bool sizes = info.width >= 16 && info.width <= 4095 && info.width % 16 == 0 && info.height >= 16 &&
                           info.height <= 4095 && info.height % 16 == 0;
        if (!sizes || info.frameRate1000 <= 0 || info.frameCount < 0 || info.fileType < 1 || info.fileType > 3)
            __builtin_trap();
    }
    // The analyser takes at least its 20,480 bytes.
    if (bytes.size() < MlSfdAnalyze::GetHeaderSize()) bytes.resize(MlSfdAnalyze::GetHeaderSize(), 0);
    MlSfdAnalyze analyze(bytes.data(), uint32_t(bytes.size()));
    if (analyze.Start() != 1 || analyze.GetResult() == nullptr) __builtin_trap();
    MlSfdHeaderInfo again;
    mwPlyGetHdrInf(bytes.data(), int32_t(bytes.size()), &again);
    if (again.playable != analyze.GetResult()->playable) __builtin_trap();
    return 0;
}
