/*
 * Gives node subclasses the behaviour they inherit for whatever they do not override: setters do
 * nothing and queries answer fixed values. The colour operations, the squared distance and the two
 * protected camera measures do real work, the last three on the translation held in matrix
 * elements 12 to 14. The virtual camera queries here do not call those measures; a subclass has to
 * do so itself.
 */
#include "effects/base/node/lck_node.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "framework/core/object.h"

namespace {

// Serves both colours. From a component of 0.75 and a value of 0.5, mode 0 gives 0.375, mode 1
// gives 1.25, mode 2 gives 0.25 and mode 3 gives 0.5. A null value changes nothing.
void CombineColour(float colour[4], int32_t mode, const float value[4]) {
    if (mode < 0 || mode > 3 || value == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        switch (mode) {
            case 0: colour[i] *= value[i]; break;
            case 1: colour[i] += value[i]; break;
            case 2: colour[i] -= value[i]; break;
            default: colour[i] = value[i]; break;
        }
    }
}

// Backs the four index and name queries, so a caller that ignores the 0 still holds a valid
// matrix. A null out is accepted.
int32_t IdentityNotFound(LckMatrix* out) {
    if (out != nullptr) LckMtxIdentity(out);
    return 0;
}

}  // namespace

LckNode::LckNode() : colour{0.0f, 0.0f, 0.0f, 0.0f}, colour2{0.0f, 0.0f, 0.0f, 0.0f} {
    // Replaces the tag that the base constructor has already written.
    m_tag = PlMakeTag("SPSB");
    m_flags = 0;
    LckMtxIdentity(&matrix);
}

LckNode::~LckNode() = default;

float LckNode::GetCameraDistance(const LckCamera*) const { return -1.0f; }

double LckNode::GetDistanceSq(const float point[3]) const {
    // Widened before subtracting: 16777216 minus -1 is exact in double, while float cannot hold
    // 16777217.
    const double dx = double(matrix.m[12]) - double(point[0]);
    const double dy = double(matrix.m[13]) - double(point[1]);
    const double dz = double(matrix.m[14]) - double(point[2]);
    return dx * dx + dy * dy + dz * dz;
}

float LckNode::GetViewDepth(const LckCamera*) const { return -1.0f; }

float LckNode::TranslationCameraDistance(const LckCamera* camera) const {
    if (camera == nullptr) return 0.0f;
    LckVec3 eye, at;
    camera->GetEye(&eye);
    LckMtxGetTranslation(&at, &matrix);
    return LckVecDistance(&at, &eye);
}

float LckNode::TranslationViewDepth(const LckCamera* camera) const {
    if (camera == nullptr) return 0.0f;
    LckVec3 at, inView;
    LckMtxGetTranslation(&at, &matrix);
    LckMatrix view;
    // The cast is needed because the camera may first have to rebuild its cached matrix.
    const_cast<LckCamera*>(camera)->GetViewMatrix(&view);
    LckVecTransform(&inView, &view, &at);
    // The view looks down negative z: a point at z -200 has depth 200, while points level with or
    // behind the eye all get 0 and so compare equal.
    return inView.z < 0.0f ? -inView.z : 0.0f;
}

int32_t LckNode::GetNodeMatrix(LckMatrix* out, int32_t) { return IdentityNotFound(out); }

int32_t LckNode::GetNodeMatrixMul(LckMatrix* out, const LckMatrix*, int32_t) {
    return IdentityNotFound(out);
}

int32_t LckNode::GetNamedNodeMatrix(LckMatrix* out, const char*) { return IdentityNotFound(out); }

int32_t LckNode::GetNamedNodeMatrixMul(LckMatrix* out, const LckMatrix*, const char*) {
    return IdentityNotFound(out);
}

// Unlike the other matrix queries this reports success without writing, so a caller must fill out
// beforehand.
int32_t LckNode::GetNodePositionMatrix(LckMatrix*, int32_t, int32_t) { return 1; }

void LckNode::Reserved11() {}

void LckNode::Update() {}

void LckNode::Draw(int32_t) {}

void LckNode::Step() {}

void LckNode::SetTexOffset(int32_t, float, float) {}

void LckNode::SetTexRect(int32_t, float, float, float, float) {}

int32_t LckNode::ResetTexOffsets() { return 0; }

void LckNode::AddTexOffset(int32_t, float, float) {}

void LckNode::AddTexRect(int32_t, float, float, float, float) {}

void LckNode::SetFrame(float) {}

void LckNode::SetChannelFrame(int32_t, float) {}

float LckNode::GetChannelFrame(int32_t) { return 0.0f; }

void LckNode::PlayAnimation(int32_t) {}

LckElement* LckNode::GetTexture() { return nullptr; }

void LckNode::SetTextureIndex(int32_t) {}

int32_t LckNode::GetTextureIndex() { return -1; }

float LckNode::GetBlendValue() { return 0.0f; }

float LckNode::GetBlendWeight() { return 0.0f; }

void LckNode::SetBlend(float, float) {}

float LckNode::GetFrameCount() { return 0.0f; }

int32_t LckNode::AllocInstances(int32_t, const LckMatrix*) { return 0; }

void LckNode::Reserved32() {}

void LckNode::OpColor(int32_t mode, const float value[4]) { CombineColour(colour, mode, value); }

void LckNode::OpColor2(int32_t mode, const float value[4]) { CombineColour(colour2, mode, value); }
