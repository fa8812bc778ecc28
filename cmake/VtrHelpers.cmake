# Shared build rules: warnings, sanitizers, tests, fuzz targets, benchmarks.

if(VTR_SANITIZE)
  # Every target, the Dear ImGui build included; undefined behaviour ends the test at once.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  # Line tables are all a sanitizer report needs; full debug information made this build
  # the largest on disk by far.
  add_compile_options(-g1)
  add_link_options(-fsanitize=address,undefined)
  # Instrumented code hides from gcc 12 the ranges it proves in the plain builds, which keep
  # these warnings (and -Werror; the preset turns it off here): it then sees uninitialised
  # members inside libstdc++'s std::function (through <regex>) and memsets of
  # "18446744073709551595" bytes after a checked resize.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow> $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds>)
endif()

add_library(vtr_warnings INTERFACE)
target_compile_options(vtr_warnings INTERFACE -Wall -Wextra $<$<BOOL:${VTR_WERROR}>:-Werror>)
target_include_directories(vtr_warnings INTERFACE ${PROJECT_SOURCE_DIR})

# vtr_library(name SOURCES ... LIBS ...): a static library with the project's warnings and
# the tree root on its include path.
function(vtr_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC vtr_warnings ${A_LIBS})
endfunction()

# What a test that opens a real window needs under the sanitizers: vtr_window_test_env(test ...),
# or LABELS window in vtr_add_test. The GL driver stays loaded until the process ends: unloaded
# when the display closes, the pointers its globals held vanish and its live allocations read
# as leaks that no module is left to name. Programs the test starts inherit the preload, which
# is why the sanitizer runtime is not preloaded too: uninstrumented helpers (xvfb-run, Xvfb,
# xdotool) would run leak checks of their own. The preset's ASAN_OPTIONS
# (verify_asan_link_order=0) lets the driver come before the runtime in the library list.
set(VTR_WINDOW_TEST_ENV)
if(VTR_SANITIZE AND NOT WIN32)
  find_file(VTR_GL_DRIVER swrast_dri.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(VTR_GL_DRIVER)
    set(VTR_WINDOW_TEST_ENV "LD_PRELOAD=${VTR_GL_DRIVER}")
  endif()
endif()
function(vtr_window_test_env)
  if(VTR_WINDOW_TEST_ENV)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "${VTR_WINDOW_TEST_ENV}")
  endif()
endfunction()

# vtr_whole_test(name COMMAND program args...): a CTest entry that runs a whole GoogleTest
# program, natively or under wine; it shows as skipped when any of its cases skipped and none
# failed, where CTest alone would count the program as passed.
function(vtr_whole_test name)
  cmake_parse_arguments(A "" "" "COMMAND" ${ARGN})
  list(POP_FRONT A_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      set(program ${CMAKE_CROSSCOMPILING_EMULATOR} ${program})
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/VtrWholeTest.cmake
    ${program} ${A_COMMAND})
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[ vtr-skipped \\]")
endfunction()

# vtr_add_test(name SOURCES ... LIBS ... [WINE] [LABELS ...] [WINE_ARGS ...]): a GoogleTest
# program. Natively each test case is its own CTest test. In the Windows build only programs
# marked WINE are built, and each runs whole under wine, with WINE_ARGS (a filter that leaves
# out a case another entry runs).
function(vtr_add_test name)
  cmake_parse_arguments(A "WINE" "" "SOURCES;LIBS;LABELS;WINE_ARGS" ${ARGN})
  # Unmarked programs still exist in the Windows build, so their CMake lines work, but are
  # neither built nor run there.
  set(skip)
  if(CMAKE_CROSSCOMPILING AND NOT A_WINE)
    set(skip EXCLUDE_FROM_ALL)
  endif()
  add_executable(${name} ${skip} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vtr_warnings ${A_LIBS} vtr_gtest)
  if(skip)
    return()
  elseif(CMAKE_CROSSCOMPILING)
    vtr_whole_test(${name} COMMAND ${name} ${A_WINE_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS "wine;${A_LABELS}")
    # Under wine a script's click moves the display's one pointer, which another window test
    # on that display would take: window tests run one at a time there.
    if("window" IN_LIST A_LABELS)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  else()
    set(env)
    if("window" IN_LIST A_LABELS AND VTR_WINDOW_TEST_ENV)
      set(env ENVIRONMENT "${VTR_WINDOW_TEST_ENV}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${A_LABELS}" ${env})
  endif()
endfunction()

# vtr_add_fuzz(name SOURCES ... LIBS ... CORPUS dir): a libFuzzer target. With VTR_FUZZ it is
# built with clang's fuzzer and sanitizers; otherwise with a small driver that only replays
# files. Either way CTest replays the seed corpus.
function(vtr_add_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vtr_warnings ${A_LIBS})
  if(VTR_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_test(NAME ${name}_replay COMMAND ${name} -runs=0 ${A_CORPUS})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    add_test(NAME ${name}_replay COMMAND ${name} ${A_CORPUS})
  endif()
  set_tests_properties(${name}_replay PROPERTIES LABELS fuzz)
endfunction()

# vtr_add_bench(name SOURCES ... LIBS ...): a benchmark program, never a test.
function(vtr_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vtr_warnings ${A_LIBS})
endfunction()

# vtr_copy_sdl(target...): on Windows, SDL3.dll beside each program that imports it, so wine
# finds it.
function(vtr_copy_sdl)
  if(WIN32 AND TARGET SDL3::SDL3)
    foreach(target ${ARGN})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL3::SDL3> $<TARGET_FILE_DIR:${target}>)
    endforeach()
  endif()
endfunction()
