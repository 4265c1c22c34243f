#include "tools/formats/sample_banks.h"

#include <cstdint>
#include <vector>

#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"

namespace {

bool WriteCommon(const std::string& dataDir) {
    BankWriter w;
    DdsDesc image;
    image.width = image.height = 8;
    w.AddTexture(0, image, 7);
    const float* c = SAMPLE_COMMON_QUAD_COLOUR;
    w.AddModel(0, QuadModel(1.0f, c[0], c[1], c[2]));
    w.AddTexList(0, {0});
    w.AddRaw(0, "HCCL", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    return w.WriteFile(dataDir + "/common.bnk");
}

bool WriteStageCommon(const std::string& dataDir) {
    BankWriter w;
    w.AddModel(0, QuadModel(2.0f, 0.5f, 0.5f, 0.5f));
    w.AddModel(0, QuadModel(0.5f, 1.0f, 0.8f, 0.2f));
    w.AddModel(1, QuadModel(0.25f, 0.9f, 0.1f, 0.1f));
    return w.WriteFile(dataDir + "/stage_common.bnk");
}

}  // namespace

bool SampleBanksWrite(const std::string& dataDir) {
    bool ok = WriteCommon(dataDir);
    ok = WriteStageCommon(dataDir) && ok;
    return ok;
}
