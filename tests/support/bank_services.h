// The services data banks load through in tests: the file server (made
// unless one exists) with "data+" on a directory (the sound kit's reader:
// sizes in whole sectors), the sound kit's file system and the data-bank
// manager. Stop frees every loaded bank and stops what Start started.
#pragma once

#include <string>

#include "engine/data_bank/data_bank.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"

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

private:
    bool m_ownsServer = false;
};
