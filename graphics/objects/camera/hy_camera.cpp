// Camera construction, setters and readers.
#include "graphics/objects/camera/hy_camera.h"

#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// Keeps a camera as one look-at record in a heap-allocated holder, which Build creates and the
// destructor frees. Setters write the record and, for eye, target, up vector and roll, mark the
// view dirty; readers of those vectors first copy the record into four-component caches. Roll is
// the exception: it is stored beside the record, because the record holds only the up vector that
// results from it. Apart from Copy and Invalidate, the methods here expect the holder to exist.
QvVector4 Widen(const QvVector& v) { return {v.x, v.y, v.z, 1.0f}; }

// The look-at record from camera data of a known form; form 255 derives
// the up vector from eye, target and the roll.
bool ToLookAt(QvCameraData* record, uint32_t form, const QvCameraData* params) {
    if (form != QV_CAMERA_TWIST && form != QV_CAMERA_UP_VECTOR && form != QV_CAMERA_UP_POINT &&
        form != QV_CAMERA_EULER)
        return false;
    QvCamera source{form, const_cast<QvCameraData*>(params)};
    // Converted into a local first, so params may point at the very record being replaced.
    QvCameraData out;
    qvCameraToLookAt(&out, &source);
    *record = out;
    return true;
}

}  // namespace

// The up vector exists only after the conversion from the roll form, so the caches are filled
// last. The conversion input is a separate copy that already carries the lens values and the eye.
HyCameraHolder::HyCameraHolder() {
    record = &data;
    // 8191 of 65536 units per turn is just under 45 degrees.
    data.fov = HY_CAMERA_DEFAULT_FOVY;
    data.aspect = 4.0f / 3.0f;
    data.nearDist = 1.0f;
    data.farDist = 10000.0f;
    data.eye = {0.0f, 0.0f, 0.0f};
    QvCameraData twist = data;
    twist.aim.target = {0.0f, 0.0f, 1.0f};
    twist.aim.twist = 0;
    ToLookAt(&data, QV_CAMERA_TWIST, &twist);
    eye = Widen(data.eye);
    target = Widen(data.aim.target);
    up = Widen(data.aim.up);
}

void HyCameraHolder::CopyFrom(const HyCameraHolder& other) {
    kind = other.kind;
    eye = other.eye;
    target = other.target;
    up = other.up;
    view = other.view;
    data = other.data;
    roll = other.roll;
    words[0] = other.words[0];
    words[1] = other.words[1];
    dirty = other.dirty;
    // Points at this holder's own data; taking over the other's pointer would tie both cameras to
    // one record and leave it dangling once the other is deleted.
    record = other.record != nullptr ? &data : nullptr;
}

void HyCamera::Build() {
    // A failed resource gets no holder, so m_holder stays null.
    if (GetStatus() & HY_RESOURCE_FAILED) return;
    m_holder = new HyCameraHolder;
    SetOwnsInner();
    SetCountdown(0);
}

HyCamera::HyCamera() { Build(); }

HyCamera::HyCamera(const QvVector* eye, const QvVector* target, QvAngle roll) {
    Build();
    // A null eye or target leaves the default in place, while the roll is applied in either case.
    if (m_holder != nullptr) Set(eye, target, roll);
}

HyCamera::HyCamera(const void* data, size_t size) : HyResource(data, size) { Build(); }

HyCamera::HyCamera(const HyCamera* other) {
    Build();
    // With a null source, Copy does nothing and the default camera from Build remains.
    Copy(other);
}

HyCamera::~HyCamera() {
    if (OwnsInner()) delete m_holder;
    m_holder = nullptr;
}

// Runs on each vector read, so the pointers handed out stay the same while the values behind them
// are overwritten by the next read.
void HyCamera::Refresh() const {
    const QvCameraData& d = *m_holder->record;
    m_holder->eye = Widen(d.eye);
    m_holder->target = Widen(d.aim.target);
    m_holder->up = Widen(d.aim.up);
}

// Derives a new up vector from the record's present eye and target, replacing one set through
// SetUpVector.
void HyCamera::SetTwistForm(QvAngle roll) {
    QvCameraData twist = *m_holder->record;
    twist.aim.twist = roll;
    ToLookAt(m_holder->record, QV_CAMERA_TWIST, &twist);
}

// Leaves the up vector as it was; call SetRoll afterwards to derive it for the new view direction.
void HyCamera::SetPosition(const QvVector* eye) {
    if (eye == nullptr) return;
    m_holder->record->eye = *eye;
    Changed();
}

void HyCamera::SetPositionXYZ(float x, float y, float z) {
    const QvVector v{x, y, z};
    SetPosition(&v);
}

void HyCamera::SetTarget(const QvVector* target) {
    if (target == nullptr) return;
    m_holder->record->aim.target = *target;
    Changed();
}

void HyCamera::SetTargetXYZ(float x, float y, float z) {
    const QvVector v{x, y, z};
    SetTarget(&v);
}

void HyCamera::SetRoll(QvAngle angle) {
    SetTwistForm(angle);
    m_holder->roll = angle;
    Changed();
}

// Turns the existing up vector, so a custom one survives, unlike in SetRoll.
void HyCamera::AddRoll(QvAngle angle) {
    qvCameraRoll(m_holder->record, angle);
    m_holder->roll += angle;
    Changed();
}

// The stored roll is not adjusted, so GetRoll still returns the earlier value.
void HyCamera::SetUpVector(const QvVector* up) {
    if (up == nullptr) return;
    m_holder->record->aim.up = *up;
    Changed();
}

void HyCamera::SetUpVectorXYZ(float x, float y, float z) {
    const QvVector v{x, y, z};
    SetUpVector(&v);
}

void HyCamera::Set(const QvVector* eye, const QvVector* target, QvAngle roll) {
    SetPosition(eye);
    SetTarget(target);
    // Must come last, since the up vector is derived from the eye and target just set.
    SetRoll(roll);
}

void HyCamera::SetPositionTarget(const QvVector* eye, const QvVector* target) {
    SetPosition(eye);
    SetTarget(target);
}

// Measured from the current eye, so set the position first. With all angles 0, eye (1, 2, 3) and
// distance 10, the target becomes (1, 2, -7).
void HyCamera::SetTargetByAngles(const QvAngle angles[3], float distance) {
    QvMatrix r;
    qvMtxRotateZYX(&r, &kQvMtxIdentity, angles[0], angles[1], angles[2]);
    const QvVector ahead{0.0f, 0.0f, -distance};
    QvVector turned, target;
    qvPointRotate(&turned, &r, &ahead);
    qvPointAdd(&target, &m_holder->record->eye, &turned);
    SetTarget(&target);
}

void HyCamera::SetPositionAndAngles(const QvVector* eye, const QvAngle angles[3], float distance) {
    SetPosition(eye);
    SetTargetByAngles(angles, distance);
    // Applies the unchanged roll again to derive the up vector for the new direction.
    SetRoll(m_holder->roll);
}

void HyCamera::SetPositionAnglesRoll(const QvVector* eye, const QvAngle angles[3], float distance,
                                     QvAngle roll) {
    SetPosition(eye);
    SetTargetByAngles(angles, distance);
    SetRoll(roll);
}

// Takes only position and direction from the matrix; the up vector keeps its value, so a tilt of
// the matrix about its viewing axis is not carried over.
void HyCamera::LookAlongMatrix(const QvMatrix* matrix, float distance) {
    QvVector eye, target;
    qvMtxGetTranslation(&eye, matrix);
    const QvVector ahead{0.0f, 0.0f, -distance};
    qvPointTransform(&target, matrix, &ahead);
    SetPosition(&eye);
    SetTarget(&target);
}

void HyCamera::GetPosition(QvVector4* out) const { *out = *GetPositionPtr(); }
void HyCamera::GetTarget(QvVector4* out) const { *out = *GetTargetPtr(); }
void HyCamera::GetUpVector(QvVector4* out) const { *out = *GetUpVectorPtr(); }

const QvVector4* HyCamera::GetPositionPtr() const {
    Refresh();
    return &m_holder->eye;
}

const QvVector4* HyCamera::GetTargetPtr() const {
    Refresh();
    return &m_holder->target;
}

const QvVector4* HyCamera::GetUpVectorPtr() const {
    Refresh();
    return &m_holder->up;
}

QvAngle HyCamera::GetRoll() const { return m_holder->roll; }
void HyCamera::GetRollTo(QvAngle* out) const { *out = m_holder->roll; }

void HyCamera::SetFovy(QvAngle angle) { m_holder->record->fov = angle; }
QvAngle HyCamera::GetFovy() const { return m_holder->record->fov; }

// Uses the aspect of the moment, so set the aspect first; a later SetAspect does not recompute the
// angle. For 16384 units (90 degrees) and aspect 4/3, tan 45 / (4/3) = 0.75, which gives about
// 73.7 degrees vertically.
void HyCamera::SetHorizontalFov(QvAngle angle) {
    const float aspect = m_holder->record->aspect;
    m_holder->record->fov = 2 * qvAtan(qvTan(angle / 2) / aspect);
}

void HyCamera::SetAspect(float aspect) { m_holder->record->aspect = aspect; }
float HyCamera::GetAspect() const { return m_holder->record->aspect; }
void HyCamera::SetNear(float value) { m_holder->record->nearDist = value; }
float HyCamera::GetNear() const { return m_holder->record->nearDist; }
void HyCamera::SetFar(float value) { m_holder->record->farDist = value; }
float HyCamera::GetFar() const { return m_holder->record->farDist; }

int HyCamera::Copy(const HyCamera* other) {
    if (other == nullptr || m_holder == nullptr || other->m_holder == nullptr) return 0;
    // Copying a camera onto itself is skipped but still counts as success.
    if (other != this) m_holder->CopyFrom(*other->m_holder);
    return 1;
}

void HyCamera::SetFromRecord(uint32_t form, const QvCameraData* params) {
    if (params == nullptr) return;
    // Only the roll form carries a roll; after the other forms the stored roll keeps its old
    // value.
    if (ToLookAt(m_holder->record, form, params) && form == QV_CAMERA_TWIST)
        m_holder->roll = params->aim.twist;
    Changed();
}

uint32_t HyCamera::GetKind() const { return m_holder->kind; }
QvCameraData* HyCamera::GetRecord() const { return m_holder->record; }

// Needed after writing eye, target or up through GetRecord, which bypasses the dirty flag.
int HyCamera::Invalidate() {
    if (m_holder == nullptr) return 0;
    Changed();
    return 1;
}
