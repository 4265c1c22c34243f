# Run by CTest when it starts (see game_tests in game_targets.cmake): lists the
# tests of one GoogleTest program and registers them, one CTest test per long
# test suite and one per group of short suites (one process runs them all) for
# a program whose tests pass run together (per_suite ON), else, or with
# GAME_TEST_PER_TEST=1 in the environment, one per test. With GAME_TEST_REPORT_DIR set, each process writes
# its tests' results there as XML (tools/run-tests prints one line per test).
# Set by the caller: exe, label, timeout (seconds per test), workdir, per_suite,
# paced (suites that mostly wait on the clock), known_costs (tools/test-costs.txt:
# the suites named there are long and run alone), and the
# shader-cache fixture: cache_setup (tests, Suite.Test, that fill the Mesa
# shader cache as the game does: each its own CTest test, run first) and
# cache_users (ON: every other test waits for them).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
if(NOT EXISTS "${exe}")
  add_test("${label}_NOT_BUILT" "${exe}")
  cmake_policy(POP)
  return()
endif()
execute_process(COMMAND "${exe}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  add_test("${label}_NOT_LISTED" "${exe}" --gtest_list_tests)
  cmake_policy(POP)
  return()
endif()
# A sanitized run (tools/check-sanitized) is slower by GAME_TEST_SLOWDOWN.
if("$ENV{GAME_TEST_SLOWDOWN}" MATCHES "^[1-9][0-9]?$")
  math(EXPR timeout "${timeout} * $ENV{GAME_TEST_SLOWDOWN}")
endif()
set(per_test "$ENV{GAME_TEST_PER_TEST}")
if(NOT per_suite)
  set(per_test 1)
endif()

# Marks a CTest test as filling the shader cache or as waiting for it.
function(game_shader_fixture name test)
  if(NOT test STREQUAL "" AND test IN_LIST cache_setup)
    set_tests_properties("${name}" PROPERTIES FIXTURES_SETUP game_shader_cache)
  elseif(cache_users)
    set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED game_shader_cache)
  endif()
endfunction()

# Each entry takes one of the run's processors (the resource "cpus", which
# tools/run-tests gives as many slots as it runs jobs); an entry of a paced
# suite takes a slot of "paced" instead, so that CTest runs it beside the
# processor-bound entries (run-tests allows that many more entries at once).
# Plain ctest without a resource file ignores this.
function(game_processor_use name suite)
  if(suite IN_LIST paced)
    set_tests_properties("${name}" PROPERTIES RESOURCE_GROUPS "paced:1")
  else()
    set_tests_properties("${name}" PROPERTIES RESOURCE_GROUPS "cpus:1")
  endif()
endfunction()

# llvmpipe rasterizes on the test's own thread (LP_NUM_THREADS=0, as
# tools/run-tests sets it) also where CTest runs without run-tests: its
# rasterizer threads race a frame's fence (docs/testing.md). A value in
# CTest's environment is kept.
set(lp_threads "$ENV{LP_NUM_THREADS}")
if(lp_threads STREQUAL "")
  set(lp_threads 0)
endif()

# One CTest test running the program on a GoogleTest filter; with a report
# folder its results go to <report>/<file id>.xml.
function(game_gtest name filter file_id test_timeout fixture_test)
  set(args "--gtest_filter=${filter}")
  if(report)
    string(MAKE_C_IDENTIFIER "${file_id}" file)
    list(APPEND args "--gtest_output=xml:${report}/${file}.xml")
  endif()
  add_test("${name}" "${exe}" ${args})
  set_tests_properties("${name}" PROPERTIES LABELS "${label}" TIMEOUT "${test_timeout}"
    WORKING_DIRECTORY "${workdir}" ENVIRONMENT "LP_NUM_THREADS=${lp_threads}")
  game_shader_fixture("${name}" "${fixture_test}")
  string(REGEX REPLACE "\\..*" "" suite "${filter}")
  game_processor_use("${name}" "${suite}")
endfunction()

set(report "$ENV{GAME_TEST_REPORT_DIR}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    math(EXPR count_${suite} "${count_${suite}} + 1")
    set(full "${suite}.${test}")
    if(per_test STREQUAL "1")
      game_gtest("${full}" "${full}" "${label}.${full}" "${timeout}" "${full}")
    elseif(full IN_LIST cache_setup)
      math(EXPR count_${suite} "${count_${suite}} - 1")
      game_gtest("${label}:${full}" "${full}" "${label}.${full}" "${timeout}" "${full}")
    endif()
  endif()
endforeach()
if(per_test STREQUAL "1")
  cmake_policy(POP)
  return()
endif()
# The suites known to be long (an entry of their own in the cost file) and the
# paced ones run one process per suite; the other suites of the program share
# a process, up to group_suites suites and group_tests tests at once, so that
# the start of a test process (the program's load, GL and X set-up) is paid
# once per group.
set(long_entries "")
if(EXISTS "${known_costs}")
  file(STRINGS "${known_costs}" cost_lines REGEX "^[^ ]+ [0-9]+ ")
  foreach(cost_line IN LISTS cost_lines)
    string(REGEX REPLACE " .*" "" cost_name "${cost_line}")
    list(APPEND long_entries "${cost_name}")
  endforeach()
endif()
set(group_suites "$ENV{GAME_TEST_GROUP_SUITES}")
if(NOT group_suites MATCHES "^[1-9][0-9]*$")
  set(group_suites 8)
endif()
set(group_tests 40)
set(group "")
set(group_count 0)
set(group_number 0)

# One CTest test for the suites in group, then an empty group.
macro(game_flush_group)
  list(LENGTH group group_length)
  if(group_length GREATER 0)
    list(GET group 0 first)
    if(group_length EQUAL 1)
      set(name "${label}:${first}.*")
      set(file_id "${label}.${first}")
    else()
      math(EXPR others "${group_length} - 1")
      if(others EQUAL 1)
        set(name "${label}:${first}.* +1 suite")
      else()
        set(name "${label}:${first}.* +${others} suites")
      endif()
      math(EXPR group_number "${group_number} + 1")
      set(file_id "${label}.group${group_number}")
    endif()
    list(TRANSFORM group APPEND ".*" OUTPUT_VARIABLE filter)
    list(JOIN filter ":" filter)
    if(excluded)
      list(JOIN excluded ":" excluded_filter)
      string(APPEND filter ":-${excluded_filter}")
    endif()
    math(EXPR group_timeout "${timeout} * ${group_count}")
    game_gtest("${name}" "${filter}" "${file_id}" "${group_timeout}" "")
  endif()
  set(group "")
  set(group_count 0)
  set(excluded "")
endmacro()

set(excluded "")
foreach(suite IN LISTS suites)
  if(count_${suite} EQUAL 0)
    continue()
  endif()
  set(alone OFF)
  if("${label}:${suite}.*" IN_LIST long_entries OR suite IN_LIST paced)
    set(alone ON)
  endif()
  math(EXPR after "${group_count} + ${count_${suite}}")
  list(LENGTH group group_length)
  if(alone OR group_length GREATER_EQUAL group_suites OR after GREATER group_tests)
    game_flush_group()
  endif()
  list(APPEND group "${suite}")
  math(EXPR group_count "${group_count} + ${count_${suite}}")
  foreach(test IN LISTS cache_setup)
    if(test MATCHES "^${suite}\\.")
      list(APPEND excluded "${test}")
    endif()
  endforeach()
  if(alone)
    game_flush_group()
  endif()
endforeach()
game_flush_group()
cmake_policy(POP)
