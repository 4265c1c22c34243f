#include "tools/formats/sample_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tools/formats/sample_banks.h"
#include "tools/formats/std_shader_text.h"

namespace {

bool WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "sample data: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "sample data: cannot write %s\n", temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::fprintf(stderr, "sample data: cannot rename to %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool SampleDataWrite(const std::string& top) {
    // The game's "shader+" assign: ../fs/shader/.
    const std::filesystem::path shader = std::filesystem::path(top) / "shader";
    bool ok = WriteFile(shader / "qvstdshader.vert", StdShaderVertexText());
    ok = WriteFile(shader / "qvstdshader.frag", StdShaderFragmentText()) && ok;
    // The game's "data+" assign: ../fs/test/.
    const std::filesystem::path data = std::filesystem::path(top) / "test";
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    ok = SampleBanksWrite(data.string()) && ok;
    return ok;
}
