// The storage service that a test host may register: it removes the
// installed program and tells the storage page when it may load its texts.
#pragma once

#include <cstdint>

class TCL_STORAGE {
public:
    virtual ~TCL_STORAGE() = default;
    // The low byte is non-zero on success.
    virtual int Uninstall() { return 0; }
    // Non-zero when there is something to uninstall besides the listed records.
    virtual int CanUninstall() { return 0; }
    virtual int IsReady() { return 1; }
    virtual int IsProgramValid() { return 1; }
};

// The registered storage service, or null (the game's test host registers none).
TCL_STORAGE* TclGetStorage();
void TclSetStorage(TCL_STORAGE* storage);
