# game_library(<target> <folder> [FOLDER_BATCHES] [EXCLUDE <subfolders>...] [DEPS <libs>...])
# Builds the .cpp files of the folder and of all its job subfolders into one
# static library. EXCLUDE names subfolders (relative to the folder) that belong
# to another target. A folder that has no sources yet gives an interface
# library, so that dependencies can be named before the folder is filled.
# FOLDER_BATCHES compiles each subfolder of the folder as its own object
# library <target>_<subfolder>, so that no unity batch mixes two subfolders
# (file-local names need to be unique only within a subfolder).
function(game_gather out folder)
  cmake_parse_arguments(ARG "" "PATTERN" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/${ARG_PATTERN})
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER found EXCLUDE REGEX "^${folder}/${sub}/")
  endforeach()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(game_library target folder)
  cmake_parse_arguments(ARG "FOLDER_BATCHES" "" "EXCLUDE;DEPS" ${ARGN})
  game_gather(sources ${CMAKE_SOURCE_DIR}/${folder} PATTERN *.cpp EXCLUDE ${ARG_EXCLUDE})
  if(sources AND ARG_FOLDER_BATCHES)
    add_library(${target} STATIC)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${folder}/*)
    foreach(child ${children})
      if(NOT IS_DIRECTORY ${child})
        continue()
      endif()
      get_filename_component(sub ${child} NAME)
      game_gather(part_sources ${child} PATTERN *.cpp)
      if(NOT part_sources)
        continue()
      endif()
      set(part ${target}_${sub})
      add_library(${part} OBJECT ${part_sources})
      game_unity_skip("${part_sources}")
      game_use_pch(${part} product)
      target_include_directories(${part} PUBLIC ${CMAKE_SOURCE_DIR})
      # Only the outside packages' settings: our libraries add just the top
      # include directory.
      foreach(dep ${ARG_DEPS})
        if(dep MATCHES "::")
          target_link_libraries(${part} PRIVATE ${dep})
        endif()
      endforeach()
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${part}>)
    endforeach()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
  elseif(sources)
    add_library(${target} STATIC ${sources})
    game_unity_skip("${sources}")
    game_use_pch(${target} product)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# game_tests(<folder under tests/> <label> [EXCLUDE <subfolders>...] [LIBS <libs>...]
#            [TIMEOUT <seconds per test, 300 when not given>]
#            [SHADER_CACHE_SETUP <Suite.Test>...] [SHADER_CACHE_USER] [PER_SUITE]
#            [PACED <suites>...] [NO_GL])
# Every *_test.cpp of the folder and its subfolders goes into one GoogleTest
# executable <label>_tests, whose tests are registered with CTest under the
# label (TIMEOUT: seconds per test; a suite gets the sum of its tests'). With
# PER_SUITE (a program whose tests pass run whole, in order and shuffled) CTest
# runs one process per long or paced test suite and one per group of short
# suites, else one per test: starting a test process costs more than most
# tests.
# The game builds its standard shader's variants at power-on, which takes
# minutes with an empty Mesa shader cache: the SHADER_CACHE_SETUP tests run the
# game through that first and fill the cache, and the tests of a
# SHADER_CACHE_USER program start after them.
# A test process keeps the GL driver loaded from its start (see
# tests/support/process); NO_GL: the program's tests open no GL window in
# process, and its processes start without it.
# PACED names the suites whose tests mostly wait on the clock (games linked in
# lockstep, sound heard in real time): tools/run-tests lets them run beside
# the processor-bound entries (see cmake/test_suites_ctest.cmake).
function(game_tests folder label)
  cmake_parse_arguments(ARG "SHADER_CACHE_USER;PER_SUITE;NO_GL" "TIMEOUT" "EXCLUDE;LIBS;SHADER_CACHE_SETUP;PACED" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  game_gather(tests ${CMAKE_SOURCE_DIR}/tests/${folder} PATTERN *_test.cpp EXCLUDE ${ARG_EXCLUDE})
  if(NOT tests)
    return()
  endif()
  set(exe ${label}_tests)
  add_executable(${exe} ${tests})
  game_unity_skip("${tests}")
  game_use_pch(${exe} test)
  game_test_code(${exe})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${exe} PRIVATE test_support test_own_state_dir ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT ARG_NO_GL)
    target_link_libraries(${exe} PRIVATE test_process)
  endif()
  # Registered when CTest starts, one CTest test per suite (or per test): see
  # cmake/test_suites_ctest.cmake.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
    "set(exe [==[$<TARGET_FILE:${exe}>]==])
set(label [==[${label}]==])
set(timeout ${ARG_TIMEOUT})
set(workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(cache_setup [==[${ARG_SHADER_CACHE_SETUP}]==])
set(cache_users ${ARG_SHADER_CACHE_USER})
set(per_suite ${ARG_PER_SUITE})
set(paced [==[${ARG_PACED}]==])
set(known_costs [==[${CMAKE_SOURCE_DIR}/tools/test-costs.txt]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/test_suites_ctest.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
