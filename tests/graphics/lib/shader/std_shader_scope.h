// A shader cache bound for one test and the standard shader's texts as the
// sources: Build() builds every pending variant; the destructor releases
// the programs and unbinds the cache. GL context current.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "tools/formats/std_shader_text.h"

class StdShaderScope {
public:
    // maxParallelLights: the profile's limit of parallel lights.
    explicit StdShaderScope(int32_t capacity, uint32_t maxParallelLights = 0)
        : records_(qvShaderProgramRecordSize(capacity), 0) {
        QvShaderProfile profile;
        qvShaderProfileInit(&profile);
        if (maxParallelLights != 0) profile.words[QV_PROF_MAX_PARALLEL_LIGHT] = maxParallelLights;
        qvShaderCacheBind(&profile, records_.data(), capacity);
    }
    ~StdShaderScope() {
        if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
        qvShaderReleaseAll();
        qvShaderClearSources();
        qvShaderResetCurrentKey();
        QvShaderProfile profile;
        qvShaderProfileInit(&profile);
        qvShaderCacheBind(&profile, nullptr, 0);
    }
    StdShaderScope(const StdShaderScope&) = delete;
    StdShaderScope& operator=(const StdShaderScope&) = delete;

    int32_t Build() {
        const auto vertex = StdShaderVertexText(), fragment = StdShaderFragmentText();
        sources_.assign(qvShaderSourceBufferSize(vertex.size(), fragment.size()), 0);
        return qvShaderBuildPending(sources_.data(), vertex.data(), vertex.size(), fragment.data(),
                                    fragment.size());
    }

private:
    std::vector<uint8_t> records_;
    std::vector<char> sources_;
};
