// Camera motions, and cameras posed from them.
#include "graphics/objects/camera/hy_camera_motion.h"

#include <cstring>

#include "graphics/objects/camera/hy_motion_frames.h"

#include "framework/core/address_word.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/system/hy_error.h"

namespace {

// Reads a camera and its motion from chunk data and poses cameras from them. The constructor
// stores the pair it finds, and Sample evaluates it at the current frame into a camera record of
// any form. ApplyMotion writes that sample into the camera's own record, whereas
// ApplyMotionRelative changes only the cached view matrix.
constexpr int32_t kCameraMotionFailed = 76;


}  // namespace

HyCameraMotion::HyCameraMotion(const void* data, size_t size) : HyResource(data, size) {
    m_tag = PlMakeTag("HCMT");
    if (IsFailed()) return;
    HyPairedHolder* pair = new HyPairedHolder{nullptr, nullptr};
    // The base class's GetData is named explicitly because this class's own returns the camera
    // record. A missing motion is accepted here; a missing camera record is not.
    if (!HyFindCameraMotionChunks(pair, HyResource::GetData(), HyChunkFileSize(HyResource::GetData(), size)) ||
        pair->record == nullptr) {
        delete pair;
        HyErrorHook(3, kCameraMotionFailed);
        SetFailed();
        return;
    }
    m_pair = pair;
    SetOwnsInner();
    SetCountdown(0);
}

HyCameraMotion::~HyCameraMotion() {
    if (OwnsInner() && m_pair != nullptr) {
        m_pair->Clear();
        delete m_pair;
    }
    m_pair = nullptr;
}

float HyCameraMotion::GetStartFrame() const { return HyPairedMotionFrame(m_pair, 1); }
float HyCameraMotion::GetEndFrame() const { return HyPairedMotionFrame(m_pair, 2); }

bool HyCameraMotion::Sample(QvCameraRecord* out) const {
    if (m_pair == nullptr || m_pair->record == nullptr) return false;
    const uint32_t* words = static_cast<const uint32_t*>(m_pair->record);
    const QvCamera source{words[0], PlAddrWordGet<QvCameraData>(&words[1])};
    if (source.data == nullptr) return false;
    qvCameraMotionApply(out, &source, static_cast<const QvMotion*>(m_pair->motion), m_frame);
    return true;
}

int HyCamera::ApplyMotion(const HyCameraMotion* motion, int keepAspect) {
    if (motion == nullptr) return 1;
    QvCameraRecord sample;
    if (!motion->Sample(&sample)) return 1;
    // Read before SetFromRecord, which replaces the record along with its aspect.
    const float aspect = GetAspect();
    SetFromRecord(sample.camera.kind, sample.camera.data);
    if (keepAspect != 0) SetAspect(aspect);
    Changed();
    return 1;
}

int HyCamera::ApplyMotionRelative(const HyCameraMotion* motion) {
    if (motion == nullptr) return 1;
    const QvMatrix* own = GetViewMatrixPtr();
    QvCameraRecord sample;
    if (own == nullptr || !motion->Sample(&sample)) return 1;
    QvMatrix sampleView = kQvMtxIdentity;
    qvCameraViewMatrix(&sampleView, &sample.camera);
    // Copied because own can point at the holder's view, which the multiplication writes.
    const QvMatrix ownView = *own;
    qvMtxMultiply(&m_holder->view, &sampleView, &ownView);
    // Cleared so that the next read does not rebuild the view from the unchanged record. A second
    // call without a change in between therefore multiplies onto the combined view.
    m_holder->dirty = 0;
    return 1;
}
