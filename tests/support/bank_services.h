// The services data banks load through in tests: the file server (made
// unless one exists) with "data+" on a directory (the sound kit's reader:
// sizes in whole sectors), the sound kit's file system and the data-bank
// manager. Stop frees every loaded bank and stops what Start started.
#pragma once

#include <string>

#include "engine/data_bank/data_bank.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "graphics/objects/texture/hy_tex_system.h"

class BankServices {
public:
    // False when the file server or the file kit does not start.
    bool Start(const std::string& dataDir) {
        m_ownsServer = PlFileServerGet() == nullptr;
        if (m_ownsServer && PlFileServerCreate() != 1) return false;
        if (PlFileServerAssign("data+", PLFS_DEVICE_HOST, dataDir.c_str(), 1) != 1) return false;
        PlAdxSystemConfig config{};
        config.maxHandles = 8;
        if (PlAdxSystemInit(&config, 0) != 1) return false;
        DataBank_Create();
        return true;
    }
    void Stop() {
        if (DataBank_Exists()) {
            DataBank_RunJob(4, 0);
            DataBank_Destroy();
        }
        PlAdxSystemFinish();
        if (m_ownsServer) {
            PlFileServerDestroy();
        } else {
            PlFileServerUnassign("data+");
        }
        m_ownsServer = false;
    }
    // Takes a reference on the bank and runs its load job frame by frame (a
    // job step, then one texture upload and the file kit's passes) until it
    // ends, at most `limit` frames: whether the bank is ready.
    static bool Load(int32_t bank, int limit = 5000) {
        DataBank_AddRef(bank);
        const uint32_t argument = uint32_t(bank) | (DataBank_GetFlag(bank) != 0 ? 0x40000000u : 0u);
        for (int frame = 0; frame < limit; ++frame) {
            const int32_t step = DataBank_RunJob(1, int32_t(argument));
            HyTexSysService();
            PlFileServerExecute();
            PlAdxServerExecute();
            if (step != 2) return DataBank_IsReady(bank);
        }
        return false;
    }

private:
    bool m_ownsServer = false;
};
