// Fixed-pipeline fog: a switch, start, end and density kept by the library
// and applied by qvFogEnable; the colour and mode setters call OpenGL at
// once. Main thread, GL context current for the setters that call OpenGL.
#pragma once

#include <cstdint>

struct QvFogSettings {
    int32_t on;  // initially 0
    float start;    // initially 0
    float end;      // initially 1
    float density;  // initially 1
};

const QvFogSettings* qvFogSettings();

void qvFogSetMode(int32_t on);
int32_t qvFogGetMode();
// glFogfv(GL_FOG_COLOR, (r, g, b, 1)).
void qvFogSetColor(float r, float g, float b);
// GL_LINEAR at once; stores start and end.
void qvFogSetLinear(float start, float end);
// GL_EXP / GL_EXP2 at once; stores the density.
void qvFogSetExp(float density);
void qvFogSetExp2(float density);
// Stores the density only.
void qvFogSetDensity(float density);
// On: enables fog with the stored start, end and density. Off: disables fog,
// start = the view's far distance, end = far + 1, density 0.
void qvFogEnable(int32_t on);
