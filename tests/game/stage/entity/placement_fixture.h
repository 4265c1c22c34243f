// Placement files on disk: a file server whose "fsys+" is a fresh folder
// with a "MxTestData" folder the tests write writer-made files into, and a
// task system whose root the gimmick manager and the loaders live under.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/placement_file_writer.h"

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = PlFileServerGet() == nullptr && PlFileServerCreate() == 1;
        std::filesystem::create_directories(m_dir.File("MxTestData"));
        ASSERT_EQ(PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);
    }
    void TearDown() override {
        delete m_root;
        if (m_server) PlFileServerDestroy();
    }

    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(m_dir.File("MxTestData/" + name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A loader under the root that loads the bytes at once.
    TEntityLoader* LoadBytes(const std::vector<uint8_t>& bytes, const std::string& name = "t.mxe") {
        Put(name, bytes);
        TEntityLoader* loader = TEntityLoader::Init(m_root);
        loader->Load(ENTITY_LOADER_DIRECTORY, name.c_str());
        return loader;
    }
    static int Children(const MlTask* task) {
        int n = 0;
        for (const MlTask* c = task->GetFirstChild(); c != nullptr; c = c->GetNext()) ++n;
        return n;
    }

    TempDir m_dir;
    bool m_server = false;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
};
