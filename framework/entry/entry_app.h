// The program's application until the game's own arrives: clears the
// window each frame, swaps and paces the frames at the game rate.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

#include "framework/application.h"
#include "framework/frame_timer.h"

class EntryApp : public PlApplication {
public:
    using PlApplication::PlApplication;

    int Initialize() override {
        const int result = PlApplication::Initialize();
        CFrameTimer::SetGameRate();
        return result;
    }

    int Frame() override {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return PlApplication::Frame();
    }

    int PostFrame() override {
        if (m_display != nullptr && m_window != 0) glXSwapBuffers(m_display, m_window);
        CFrameTimer::Tick();
        return 1;
    }

    int Finalize() override {
        CFrameTimer::Destroy();
        return PlApplication::Finalize();
    }
};
