// Camera motions and light motions built from arbitrary bytes as a
// resource's copy of a model-library chunk file: the first byte picks the
// kind, the second the frame. A motion that is built poses a camera or
// sets a light; one that is refused carries the failed bit and no holder,
// and the caller's bytes are as they were.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_motion.h"
#include "graphics/objects/resource/hy_object_manager.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void StartManager() {
    static bool started = false;
    if (started) return;
    started = true;
    constexpr size_t kArea = 8u << 20;
    void* area = std::aligned_alloc(64, kArea);
    static PlHeap* heap = new PlHeap(area, kArea, 16);
    HyObjectManager_Create(heap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    StartManager();
    if (size < 2) return 0;
    const bool camera = (data[0] & 1) == 0;
    const float frame = float(int8_t(data[1]));
    std::vector<uint64_t> storage((size - 2) / 8 + 1, 0);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(storage.data());
    std::copy(data + 2, data + size, bytes);
    const size_t n = size - 2;
    if (camera) {
        HyCameraMotion* motion = new HyCameraMotion(bytes, n);
        Require(motion->IsFailed() == (motion->GetPair() == nullptr));
        Require(!motion->IsFailed() || std::memcmp(bytes, data + 2, n) == 0);
        motion->SetFrame(frame);
        HyCamera* view = new HyCamera;
        view->ApplyMotion(motion, data[0] & 2);
        view->ApplyMotionRelative(motion);
        view->GetViewMatrixPtr();
        (void)motion->GetStartFrame();
        (void)motion->GetEndFrame();
        delete view;
        delete motion;
    } else {
        HyLightMotion* motion = new HyLightMotion(bytes, n);
        Require(motion->IsFailed() == !motion->IsValid());
        Require(!motion->IsFailed() || std::memcmp(bytes, data + 2, n) == 0);
        motion->SetFrame(frame);
        HyLight* light = new HyLight;
        const int applied = light->ApplyMotion(motion);
        Require(applied == 0 || motion->IsValid());
        (void)motion->GetEndFrame();
        delete light;
        delete motion;
    }
    return 0;
}
