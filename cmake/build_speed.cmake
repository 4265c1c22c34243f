# Build speed: a fast linker, unity batches and precompiled headers.
# Each one can be turned off on its own when a build problem needs debugging:
#   -DGAME_LINKER=default  -DGAME_UNITY=OFF  -DGAME_PCH=OFF

# --- Linker -----------------------------------------------------------------
# auto: lld, else the compiler's own linker. mold (1.10) links faster still but
# is no drop-in here: it takes archive members that GNU ld and lld leave out,
# and those need libraries the program does not link.
set(GAME_LINKER auto CACHE STRING "Linker: auto, mold, lld or default")
set_property(CACHE GAME_LINKER PROPERTY STRINGS auto mold lld default)
include(CheckLinkerFlag)
set(game_linker_choices ${GAME_LINKER})
if(GAME_LINKER STREQUAL "auto")
  set(game_linker_choices lld)
endif()
set(GAME_LINKER_USED default)
foreach(ld IN LISTS game_linker_choices)
  if(ld STREQUAL "default")
    break()
  endif()
  string(TOUPPER ${ld} ld_upper)
  check_linker_flag(CXX -fuse-ld=${ld} GAME_HAS_LINKER_${ld_upper})
  if(GAME_HAS_LINKER_${ld_upper})
    add_link_options(-fuse-ld=${ld})
    set(GAME_LINKER_USED ${ld})
    break()
  elseif(NOT GAME_LINKER STREQUAL "auto")
    message(FATAL_ERROR "GAME_LINKER=${GAME_LINKER}: the compiler cannot link with it")
  endif()
endforeach()
message(STATUS "Linker: ${GAME_LINKER_USED}")

# --- Unity batches ----------------------------------------------------------
# Each target's sources are compiled GAME_UNITY_BATCH at a time, in batches
# that never mix targets. A source that cannot share a batch is listed in
# GAME_UNITY_SKIP (paths from the top of the tree) and compiled on its own;
# clashing names of file-local helpers are better renamed.
option(GAME_UNITY "Compile each target's sources in batches (unity build)" ON)
set(GAME_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
set(CMAKE_UNITY_BUILD ${GAME_UNITY})
if(GAME_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ takes every source after the first of a batch for a header and warns
  # that a test class derives from a fixture in an anonymous namespace.
  add_compile_options(-Wno-subobject-linkage)
endif()
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${GAME_UNITY_BATCH})
set(GAME_UNITY_SKIP
  # Uses Random64::Below, a name that X11's headers define as a macro.
  tests/game/collision/random/random64_test.cpp
  # Its Play enum meets the sound output test's Play function in a batch.
  tests/sound/port/ar_stream_wave_test.cpp
)

# Marks the listed sources of a target's folder as compiled on their own.
# Call it in the directory that creates the target.
function(game_unity_skip sources)
  foreach(src ${sources})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST GAME_UNITY_SKIP)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# --- Precompiled headers ----------------------------------------------------
# One header set (C++ library and GL), compiled once and reused by the
# product's libraries, programs and benchmarks. X11 and GLX stay out: few units
# include them and Xlib's macros (None, Bool, Status) would reach every unit.
# Test code has none: in its large batches loading the set (120 MB with
# GoogleTest) costs more processor time than parsing the headers it saves.
option(GAME_PCH "Precompile the C++ library and GL headers" ON)
set(GAME_PCH_HEADERS
  <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <cmath> <new> <utility>
  <algorithm> <memory> <string> <vector>
  <GL/gl.h> <GL/glext.h>)
if(GAME_PCH)
  # An unusable precompiled header is ignored silently otherwise.
  add_compile_options(-Winvalid-pch)
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# --- Debug information and tool code -----------------------------------------
# The libraries and programs carry full debug information (-g) by default;
# tools/check in CI builds line tables only (-DGAME_DEBUG_INFO=-g1: backtraces
# keep file and line; a game library batch compiles in about a fifth less time
# and the links shrink). The code generated is the same.
set(GAME_DEBUG_INFO -g CACHE STRING "Debug information option of the libraries and programs (-g, -g1, -g0)")
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1${GAME_DEBUG_INFO}\\2"
    CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()
# The format writers (tools/formats) make sample data and test files, never a
# part of the game: -O1 compiles them in about 30 % less time than -O2 and
# keeps the precompiled header usable (-O0 would not).
set(GAME_TOOL_COMPILE_OPTIONS "-O1" CACHE STRING "Extra compile options of the format writers")

# --- Test code ----------------------------------------------------------------
# Test sources are compiled without optimisation: GoogleTest's macros take about
# three times as long at -O2, and the code under test keeps its own flags in
# its libraries. Their debug information is line tables only (-g1: backtraces
# keep file and line; a test unit compiles in about a fifth less time than with
# full -g). Benchmarks are product-like code and keep the build type's.
# Test programs are compiled in larger batches than the libraries: most of a
# test batch's time is parsing the game headers its tests share, so three
# batches of 8 take about twice the processor time of one of 24.
set(GAME_TEST_COMPILE_OPTIONS "-O0;-g1" CACHE STRING "Extra compile options of test code")
set(GAME_TEST_UNITY_BATCH 32 CACHE STRING "Sources per unity batch of test code")
function(game_test_code target)
  target_compile_options(${target} PRIVATE ${GAME_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${GAME_TEST_UNITY_BATCH})
endfunction()

# game_use_pch(<target> <product|test>): the target compiles with the product's
# set; test code compiles without one.
function(game_use_pch target kind)
  if(NOT GAME_PCH OR kind STREQUAL "test")
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM game_pch)
endfunction()

# The holder of the set; created before any target that reuses it.
function(game_pch_holders)
  if(NOT GAME_PCH)
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/game_pch_stub.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Holds a precompiled header set.\n")
  add_library(game_pch STATIC ${stub})
  target_precompile_headers(game_pch PRIVATE ${GAME_PCH_HEADERS})
  set_target_properties(game_pch PROPERTIES UNITY_BUILD OFF)
endfunction()
