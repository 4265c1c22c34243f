// A file server whose "csd_bin+" is a fresh folder, where the tests put the
// bytes of "csd.bin" (or none) before loading the table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/file/file_server.h"
#include "game/fighter/csd/csd_table.h"
#include "tests/support/temp_dir.h"

class CsdFile {
public:
    CsdFile() {
        m_server = PlFileServerCreate() == 1;
        EXPECT_TRUE(m_server);
        EXPECT_EQ(PlFileServerAssign("csd_bin+", 1, (m_dir.Path() + "/").c_str(), 1), 1);
    }
    ~CsdFile() {
        if (m_server) PlFileServerDestroy();
    }
    CsdFile(const CsdFile&) = delete;
    CsdFile& operator=(const CsdFile&) = delete;

    void Write(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(m_dir.File("csd.bin"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Remove() const { std::filesystem::remove(m_dir.File("csd.bin")); }
    // The bytes as the file, then the table loaded from it.
    void Load(const std::vector<uint8_t>& bytes) const {
        Write(bytes);
        CsdLoad();
    }

private:
    TempDir m_dir;
    bool m_server = false;
};
