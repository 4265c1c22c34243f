// Shader option records for the shader tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "graphics/lib/shader/qv_shader_options.h"

// A record at its defaults with the given (field, value) pairs set.
inline QvShaderOptions Opts(std::initializer_list<std::pair<int, int>> fields) {
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    for (auto [f, v] : fields) o.field[f] = v;
    return o;
}

// The record's address, for calls that take a pointer to a temporary.
inline const QvShaderOptions* P(const QvShaderOptions& o) { return &o; }
