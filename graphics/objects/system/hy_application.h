// The graphics application: between the framework's application base and the
// game's application. Owns the graphics set-up record and the graphics work
// memory, starts and ends the graphics system inside the application's
// initialisation and finalisation, and hooks the graphics frame begin and end
// into the pre-frame and post-frame calls.
#pragma once

#include "framework/app/application.h"
#include "graphics/objects/system/hy_system.h"

class HyApplication : public PlApplication {
public:
    // The base's arguments; then the class's set-up defaults (59.94 Hz, the
    // window size, layout 640 x 480, the default area sizes).
    HyApplication(const char* title, int32_t windowWidth, int32_t windowHeight,
                  int32_t displayWidth, int32_t displayHeight, int32_t refreshRate, int argc,
                  char** argv);
    ~HyApplication() override;

    // The graphics library's start-up, the base's Initialize, then the work
    // memory (an area of the one address reservation) and the graphics system; 0 when the system does not start
    // (or the work memory cannot be had), else the base's result.
    int Initialize() override;
    // A pending display toggle, then the base's Frame.
    int Frame() override;
    // Ends the graphics system, frees the work memory, then the base's.
    int Finalize() override;
    // The base's, then HyFrameBegin; the base's result.
    int PreFrame() override;
    // The base's, then HyFrameEnd; the base's result.
    int PostFrame() override;

    HyGraphicsSetup* GetSetup() { return &m_setup; }
    const HyGraphicsSetup* GetSetup() const { return &m_setup; }
    uint64_t GetWorkMemorySize() const { return m_workSize; }
    void* GetWorkMemory() const { return m_work; }
    const float* GetClearColor() const { return m_clearColor; }
    // Asks for one display toggle at the start of the next frame.
    void RequestDisplayToggle() { m_toggleRequest = 1; }
    int32_t GetDisplayFlag() const { return m_displayFlag; }

protected:
    uint64_t m_workSize = 0;
    void* m_work = nullptr;
    HyGraphicsSetup m_setup = {};
    float m_clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_word = 0;
    int32_t m_toggleRequest = 0;
    int32_t m_displayFlag = 1;
};
