// The shader-variant set: ten rows, each a GLSL shader with compile-time
// options of two values each. A row is compiled into one program per
// combination of option values (2^n), the options given to both sources as
// "#define NAME VALUE" lines; one combination can be selected as current and
// per-slot integer values stored for the caller. Main thread only (GL).
#pragma once

#include <cstdint>

constexpr int32_t SHADER_VARIANT_ROWS = 10;
// CompileAll fills ten option bits.
constexpr int32_t SHADER_VARIANT_MAX_OPTIONS = 10;

// An option: its name and its values for bit 0 and bit 1. A table ends with
// an entry whose name is "".
struct ShaderVariantOption {
    const char* name;
    const char* const* values;
    const void* unused;
};

// A uniform slot: its name. A table ends with an entry whose name is "".
struct ShaderVariantUniform {
    const char* name;
    const void* unused;
};

struct ShaderVariantRecord {
    int32_t current;
    uint32_t program;    // 0 until compiled
    int32_t* locations;  // one per slot, -1 until compiled
};

struct ShaderVariantRow {
    int32_t defined;
    int32_t optionCount;
    int32_t slotCount;
    int32_t combinationCount;
    const ShaderVariantOption* options;    // the caller's, not copied
    const ShaderVariantUniform* uniforms;  // the caller's, not copied
    char* vertexName;
    char* fragmentName;
    ShaderVariantRecord* variants;
    int32_t** slotValues;
};

// Makes the set and clears its rows; 1.
int ShaderVariantCreate();
// The clearing step of ShaderVariantCreate.
void ShaderVariantInit(void* marker);
// Releases every row and deletes the set: 1, or 0 without a set.
int ShaderVariantDestroy();

// 1 when defined; 0 for a row outside 0 to 9, a row already defined, more
// than ten options, null tables or names, or no memory.
int ShaderVariantDefine(int32_t row, const char* vertexName, const char* fragmentName,
                        const ShaderVariantOption* options, const ShaderVariantUniform* uniforms);
// Every combination of the row from its own source files; the last result
// (0 for a row that is not defined).
int ShaderVariantCompileAll(int32_t row);
// One combination: bits[i] (0 or 1) for option i. Logs both composed texts
// between "START TEST" and "END TEST", stores the program and its slot
// locations in the combination's record and makes it current. The result of
// compiling and linking (0 also for a row that is not defined).
int ShaderVariantCompile(int32_t row, const char* vertexName, const char* fragmentName,
                         const ShaderVariantOption* options, const ShaderVariantUniform* uniforms,
                         const int32_t* bits);
// The combination index of the bits (option 0 the least significant); 0
// without options or for a row that is not defined.
int32_t ShaderVariantIndex(int32_t row, const int32_t* bits);
// Only the combination of the bits stays current.
void ShaderVariantSelect(int32_t row, const int32_t* bits);
void ShaderVariantSetValue(int32_t row, int32_t slot, int32_t value);
// Frees what the row owns (GL programs are kept) and clears it.
void ShaderVariantReleaseRow(int32_t row);
void ShaderVariantReleaseAll();

// The "#define NAME VALUE\n" lines of the options for the bits, from the
// framework heap (free with PlHeapFree); null when out of memory.
char* ShaderVariantBuildDefines(const ShaderVariantOption* options, const int32_t* bits);

// The row, or null outside 0 to 9.
const ShaderVariantRow* ShaderVariantGetRow(int32_t row);
// 1 while the set exists.
int ShaderVariantExists();
