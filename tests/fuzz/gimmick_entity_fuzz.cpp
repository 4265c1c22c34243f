// Placed gimmicks on fuzzed placement files: the loader reads the file from
// the file server, the factory makes and registers the gimmicks, and a few
// frames run without drawing while the gimmicks are asked every query and
// some request a break; the loader then goes and the lists must be empty.
// Every bank a gimmick waits for is loaded between frames through the bank
// loader's job steps without GL (models keep to client memory, no textures):
// a writer-made bank whose items are, in turn, a quad model, a hit-mesh box
// and a raw block, so that the gimmicks go on past their wait to their
// objects, colliders and frames. The banks are freed after each input.
//
// First byte: mode. Bit 0 clear: the rest is the file. Bit 0 set: the rest
// drives the records writer: per entity a class index (the 34 names), a
// node count 0..3 and, per node, a size byte (0..255, 208 and 52 likely)
// and words patched into it, so that mutations reach the record reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "framework/task/task.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "platform/atomic_file.h"
#include "tests/fuzz/fuzz_byte_reader.h"
#include "tests/fuzz/fuzz_state_dir.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/placement_file_writer.h"
#include "tools/formats/quad_model.h"

namespace {

// Entities, nodes and words from the input.
std::vector<uint8_t> BuildFile(FuzzByteReader in) {
    MxeWriterInput input;
    const uint32_t entities = in.Byte() % 9;
    for (uint32_t e = 0; e < entities; ++e) {
        MxeWriterEntity entity{GIM_CLASS_NAMES[in.Byte() % GIM_CLASS_NAME_COUNT], {}};
        const uint32_t nodes = in.Byte() % 4;
        for (uint32_t n = 0; n < nodes; ++n) {
            const uint8_t pick = in.Byte();
            std::vector<uint8_t> data;
            if (pick < 128) {
                GimPlacementDesc d;
                d.area = int32_t(in.Byte() % 5);
                d.active = in.Byte() & 1;
                data = GimWritePlacementRecord(d);
            } else if (pick < 192) {
                data = GimWriteHideRecord(GimHideDesc{});
            } else {
                data.assign(in.Byte(), 0);
            }
            // A few words patched at fuzzed offsets.
            for (int k = in.Byte() % 4; k > 0 && !data.empty(); --k) {
                const uint32_t at = in.Byte() % uint32_t(data.size());
                const uint32_t word = in.Word();
                std::memcpy(data.data() + at, &word, std::min<size_t>(4, data.size() - at));
            }
            entity.nodes.push_back(uint32_t(input.nodes.size()));
            input.nodes.push_back(std::move(data));
        }
        input.entities.push_back(std::move(entity));
    }
    return MxeWrite(input);
}

void AskEverything(CGimBase* g) {
    const QvVector4 p = {1.0f, 2.0f, 3.0f, 1.0f};
    QvVector4 out{};
    (void)g->GetAreaNo();
    (void)g->IsActive();
    (void)g->IsWeakCover();
    (void)g->GetRouteKind();
    (void)g->GetBlastDamage();
    (void)g->GetAreaPoint();
    (void)g->OwnsCollider(1);
    (void)g->FindGroundBelow(&out);
    (void)g->IsInFrontOfCamera(&p);
    g->SetActive(g->GetId() & 1);
}

constexpr int kBankItems = 96;

const std::vector<uint8_t>& GimmickBank() {
    static const std::vector<uint8_t> bytes = [] {
        BankWriter w;
        for (int i = 0; i < kBankItems; ++i) {
            const float s = 0.5f + float(i % 7);
            if (i % 3 == 0) {
                w.AddModel(0, QuadModel(s));
            } else if (i % 3 == 1) {
                w.AddRaw(0, "HCCL", WriteHitMesh({HitMeshBox({-s, 0, -s, 1}, {s, 2 * s, s, 1}, uint32_t(i))}));
            } else {
                w.AddRaw(0, "HSND", std::vector<uint8_t>(size_t(16 + i), uint8_t(i)));
            }
        }
        return w.Write();
    }();
    return bytes;
}

bool g_banksUsed[DATA_BANK_COUNT];

// Loads the bank a gimmick waits for, without GL buffers.
void LoadAwaitedBank(int32_t bank) {
    if (bank < 0 || bank >= DATA_BANK_COUNT || DataBank_IsReady(bank)) return;
    if (!g_banksUsed[bank]) {
        g_banksUsed[bank] = true;
        const std::vector<uint8_t>& bytes = GimmickBank();
        const std::string path = FuzzStateDir() + "/" + DataBank_GetName(bank) + ".bnk";
        if (!PlatformWriteFileAtomic(path, bytes.data(), bytes.size())) __builtin_trap();
        DataBank_AddRef(bank);
    }
    for (int guard = 0; DataBank_RunJob(1, bank) == 2; ++guard) {
        PlFileServerExecute();
        if (guard > 100000) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    constexpr size_t kArea = 32u << 20;
    static PlHeap* heap = new PlHeap(std::aligned_alloc(64, kArea), kArea, 16);
    HyObjectManager_Create(heap);
    static int32_t deferredBuilds = 1;  // shader variants are queued, never built
    HySetShaderBuildDeferred(&deferredBuilds);
    PlFileServerCreate();
    PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, FuzzStateDir().c_str(), 1);
    PlFileServerAssign("data+", PLFS_DEVICE_HOST, FuzzStateDir().c_str(), 0);
    DataBank_Create();
    std::filesystem::create_directories(FuzzStateDir() + "/MxTestData");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const std::vector<uint8_t> file =
        (data[0] & 1) != 0 ? BuildFile({data + 1, size - 1}) : std::vector<uint8_t>(data + 1, data + size);
    {
        std::ofstream out(FuzzStateDir() + "/MxTestData/fuzz.mxe", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    if (GimMgrCreate(root) == nullptr) __builtin_trap();
    TEntityLoader* loader = TEntityLoader::Init(root);
    loader->Load(ENTITY_LOADER_DIRECTORY, "fuzz.mxe");
    for (int frame = 0; frame < 6; ++frame) {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
            CGimBase* g = GimMgrGetAt(i);
            AskEverything(g);
            if (((g->GetId() + frame) & 3) == 0) g->RequestBreak();
        }
        const QvVector4 origin = {0, 0, 0, 1.0f};
        for (int32_t k = 0; k <= 4; ++k) {
            (void)GimMgrFindNearest(k, &origin);
            (void)GimMgrFindInArea(k, 1);
        }
        system.RunPrepare();
        system.RunMain();
        system.RunFinish();
        system.DeleteKilled();
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) LoadAwaitedBank(GimMgrGetAt(i)->GetAwaitedBank());
    }
    loader->Kill();
    system.DeleteKilled();
    if (GimMgrGetCount() != 0 || GimMgrGetAreaCount(1) != 0) __builtin_trap();
    DataBank_RunJob(4, 0);
    HyObjectManager* manager = HyObjectManager_Get();
    for (int i = 0; i < 4; ++i) manager->ProcessReleases();
    return 0;
}
