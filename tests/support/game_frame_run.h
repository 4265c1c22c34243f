// The game run on the sample data set in a test: a temporary directory
// whose "fs" holds the sample data (the test may add files before the game
// starts) and whose "run" is the working directory for the scope; then, on
// a window the test has opened, the file server, the sound kit's file
// reader, the standard shader from our sources and InitDeviceObjects, so
// that AppFrame runs the game's frame; GameFrameStop undoes them.
#pragma once

#include <filesystem>
#include <string>

#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/temp_dir.h"

class GameDataDirectory {
public:
    GameDataDirectory() : m_old(std::filesystem::current_path()) {
        m_ok = SampleDataCopy(m_top.File("fs"));
        std::filesystem::create_directories(m_top.File("run"));
        std::filesystem::current_path(m_top.File("run"));
    }
    ~GameDataDirectory() { std::filesystem::current_path(m_old); }
    GameDataDirectory(const GameDataDirectory&) = delete;
    GameDataDirectory& operator=(const GameDataDirectory&) = delete;
    bool Ok() const { return m_ok; }
    // A path under "fs" (the game's "../fs").
    std::string Fs(const std::string& name) const { return m_top.File("fs") + "/" + name; }

private:
    TempDir m_top;
    std::filesystem::path m_old;
    bool m_ok = false;
};

// False when the file server or the file kit does not start.
inline bool GameFrameStart() {
    if (PlFileServerCreate() != 1) return false;
    PlAdxSystemConfig kit{};  // the sound start-up's file kit: "data+" reads through it
    kit.maxHandles = 8;
    if (PlAdxSystemInit(&kit, 0) != 1) return false;
    StartStdShaderFromSources();
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    return true;
}

inline void GameFrameStop() {
    AppReleaseDeviceObjects();
    HyStdShader_Shutdown();
    HyStdShader_Release();
    PlAdxSystemFinish();
    PlFileServerDestroy();
}
