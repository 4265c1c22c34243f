// The two-dimensional set-up around every draw of the OpenGL drawing.
#include <GL/gl.h>

#include "test/draw/tcl_gl_draw.h"

// Pair with EndDraw2D and do not nest: the lights are saved in one set of members, and an inner
// call would find lighting already off and overwrite m_lightingSaved with 0.
void TCL_GL_DRAW::BeginDraw2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Integer coordinates are pixel centres; y grows downwards.
    glOrtho(-0.5, m_width - 0.5, m_height - 0.5, -0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    m_lightingSaved = glIsEnabled(GL_LIGHTING) ? 1 : 0;
    m_savedCount = 0;
    if (m_lightingSaved != 0) {
        glDisable(GL_LIGHTING);
        GLint lights = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &lights);
        // Keeps the index below the size of m_saved; lights past the limit are left untouched.
        if (lights > MAX_SAVED_LIGHTS) lights = MAX_SAVED_LIGHTS;
        for (GLint i = 0; i < lights; ++i) {
            const GLenum light = GLenum(GL_LIGHT0 + i);
            // Lights that are off take no slot, so m_savedCount is the number to switch on again.
            if (!glIsEnabled(light)) continue;
            SavedLight& saved = m_saved[m_savedCount++];
            saved.light = light;
            glGetLightfv(light, GL_AMBIENT, saved.ambient);
            glGetLightfv(light, GL_DIFFUSE, saved.diffuse);
            glGetLightfv(light, GL_SPECULAR, saved.specular);
            glDisable(light);
        }
    }

    if (m_rotated != 0) {
        // (x, y) lands on pixel (width - 1 - y, x).
        glTranslatef(float(m_width - 1), 0.0f, 0.0f);
        // Vertices are rotated first and shifted second. At width 640, (10, 20) turns to (-20, 10)
        // and lands on (619, 10).
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    }
}

void TCL_GL_DRAW::EndDraw2D() {
    if (m_lightingSaved != 0) {
        glEnable(GL_LIGHTING);
        for (int i = 0; i < m_savedCount; ++i) {
            const SavedLight& saved = m_saved[i];
            glEnable(saved.light);
            glLightfv(saved.light, GL_AMBIENT, saved.ambient);
            glLightfv(saved.light, GL_DIFFUSE, saved.diffuse);
            glLightfv(saved.light, GL_SPECULAR, saved.specular);
        }
        m_lightingSaved = 0;
        m_savedCount = 0;
    }
    // Projection and modelview have separate stacks, so each pop needs the mode its push was made
    // in.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void TCL_GL_DRAW::BeginTextured(const TCL_TEXTURE* texture) {
    m_blendWasOn = glIsEnabled(GL_BLEND) ? 1 : 0;
    m_textureWasOn = glIsEnabled(GL_TEXTURE_2D) ? 1 : 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without a loaded texture the quads are drawn untextured.
    if (texture != nullptr && texture->name != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        // Multiplies texels by the current colour, so one font texture serves both the black
        // shadow and the coloured text.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void TCL_GL_DRAW::EndTextured() {
    // BeginTextured always turns blending on, so action is needed only if it was off before.
    if (m_blendWasOn == 0) glDisable(GL_BLEND);
    if (m_textureWasOn == 0) {
        glDisable(GL_TEXTURE_2D);
    } else {
        // Needed because BeginTextured turns texturing off when there is no texture to bind.
        glEnable(GL_TEXTURE_2D);
    }
}
