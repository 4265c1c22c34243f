// Library start-up: capability probe, sphere line table, view reset.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/view/qv_view.h"

namespace {

constexpr float kDefaultShininess = 128.0f;
// The table builder writes 3 circles * 20 steps * 2 ends = 120 points, which must equal
// kQvSphereLinePoints; raising this number alone would write past g_sphere.
constexpr int kCircleSteps = 20;

constexpr QvLibraryCaps InitialCaps() {
    QvLibraryCaps caps{};
    caps.maxShininess = kDefaultShininess;
    return caps;
}

constinit QvLibraryCaps g_caps = InitialCaps();
constinit float g_sphere[kQvSphereLinePoints][3] = {};
// Stays false while no context is found, so a later qvLibraryInit call tries the probe again.
constinit bool g_started = false;

// Degrees to angle units, both steps truncated.
QvAngle DegreesToAngle(int degrees) { return QvAngle(float(degrees) * 182.04443f); }

// Reads the capabilities; false (nothing stored) without an extension string,
// that is without a current context.
bool Probe() {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr) return false;
    // Filled locally and published in one assignment at the end. A query that OpenGL rejects
    // leaves its target unchanged, so textureUnits then stays 0.
    QvLibraryCaps caps{};
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &caps.textureUnits);
    caps.lightMaxExponent = qvExtensionInList(list, "GL_NV_light_max_exponent");
    caps.maxShininess = kDefaultShininess;
    // The enum is valid only with the extension; without it the default of 128 stands.
    if (caps.lightMaxExponent != 0) glGetFloatv(GL_MAX_SHININESS_NV, &caps.maxShininess);
    caps.halfFloat = qvExtensionInList(list, "GL_NV_half_float");
    caps.vertexProgram3 = qvExtensionInList(list, "GL_NV_vertex_program3");
    caps.fragmentProgram2 = qvExtensionInList(list, "GL_NV_fragment_program2");
    g_caps = caps;
    return true;
}

// Three great circles, each as kCircleSteps segments from b_j to b_j+1.
void BuildSphereTable() {
    float sa, ca;
    // 90 * 182.04443 is just under 16384 and truncates to 16383, so ca is a tiny value rather than
    // exactly 0.
    qvSinCosCore(DegreesToAngle(90), &sa, &ca);
    float s3, c3;
    // One unit short of half a turn: s3 is close to 0 and c3 close to -1, which puts the third
    // circle in the XZ plane.
    qvSinCosCore(0x7FFF, &s3, &c3);
    int k = 0;
    for (int circle = 0; circle < 3; ++circle) {
        for (int j = 0; j < kCircleSteps; ++j) {
            for (int end = 0; end < 2; ++end) {
                float sb, cb;
                // Each step is 18 degrees; j = 6 with end = 1 gives 7 * 360 / 20 = 126, the same
                // angle that starts segment 7.
                qvSinCosCore(DegreesToAngle((j + end) * 360 / kCircleSteps), &sb, &cb);
                float* p = g_sphere[k++];
                if (circle == 0) {  // a = 0
                    p[0] = cb, p[1] = sb, p[2] = 0.0f;
                } else if (circle == 1) {
                    p[0] = cb * ca, p[1] = sb, p[2] = cb * sa;
                } else {
                    p[0] = cb * c3, p[1] = s3, p[2] = c3 * sb;
                }
            }
        }
    }
}

// For 640 x 480 the centre is (320, 240), the rectangle (0, 0, 639, 479) and the offsets (-320,
// -240, 319, 239).
void ResetView(int32_t width, int32_t height) {
    QvView& v = *qvViewCurrent();
    v.screenWidth = float(width);
    v.screenHeight = float(height);
    v.centerX = 0.5f * v.screenWidth;
    v.centerY = 0.5f * v.screenHeight;
    const float rect[4] = {0.0f, 0.0f, v.screenWidth - 1.0f, v.screenHeight - 1.0f};
    const float centre[4] = {v.centerX, v.centerY, v.centerX, v.centerY};
    for (int i = 0; i < 4; ++i) {
        v.rect[i] = rect[i];
        v.rectOffset[i] = rect[i] - centre[i];
    }
    qvViewSetNearFar(1.0f, 10000.0f);
    v.screenFactor = 1.0f;
}

}  // namespace

void qvLibraryInit(int32_t width, int32_t height) {
    // The entry point check needs a current context, which a successful probe has just shown. The
    // view is reset whether or not the probe succeeds.
    if (!g_started && Probe()) {
        qvGlCheckEntryPoints();
        BuildSphereTable();
        g_started = true;
    }
    ResetView(width, height);
}

const QvLibraryCaps* qvLibraryGetCaps() { return &g_caps; }

const float* qvLibrarySphereLines() { return &g_sphere[0][0]; }

int32_t qvExtensionInList(const char* list, const char* name) {
    if (list == nullptr || name == nullptr || *name == '\0') return 0;
    const size_t n = std::strlen(name);
    // Searching for "GL_EXT_texture" in "GL_EXT_texture3D GL_EXT_texture" rejects the first hit,
    // which is followed by '3', and accepts the second. Resuming n characters on skips no whole
    // entry, since a name without spaces cannot contain the start of another entry.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return 1;
    }
    return 0;
}
