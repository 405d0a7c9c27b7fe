# Compiler settings and the helpers that define the project's libraries and tests.

add_compile_options(-Wall -Wextra -ffp-contract=off)
# A floating-point fault inside an engine run becomes a C++ exception thrown
# from the server's signal handler at the faulting instruction: every
# instruction that can trap must be able to throw, so that the frames it
# abandons unwind and their destructors run. (Clang accepts the option without
# acting on it: there the frame of the faulting instruction is left without
# its destructors.)
add_compile_options(-fnon-call-exceptions)
# The engine runs with floating-point traps on. clang takes floating-point
# exceptions for unobservable unless told otherwise, and its vectorizer then
# divides in unused vector lanes (0/0), which traps where the source does not;
# g++ keeps the source's exceptions by default (-ftrapping-math).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-ffp-exception-behavior=maytrap)
endif()
# g++'s vectorizer works in vector registers whose unused lanes hold whatever
# was there (a division of two floats packed with stack contents), and the
# engine also traps on a denormal operand, which no compiler models: such a
# lane faults where the source does not. Scalar code only; without
# reassociation the vectorized lanes gave the same results, so nothing changes.
# The debug build does not vectorize and keeps its flags (and its cache).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-fno-tree-vectorize>)
endif()
# GCC 12 at -O2 reports -Wrestrict on plain std::string assignments (GCC bug
# 105329) and -Wmaybe-uninitialized on the string member of a std::variant
# built in an initializer list (GCC bug 80635): both false positives that
# later compilers no longer give. The debug build that CI runs keeps them on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()
# ccache, when present. Its base folder is the source tree and the build folder
# is not hashed, so a fresh clone built in another folder (as CI builds) reuses
# the objects of another clone's build of the same sources and options.
# With precompiled headers (KELD_PCH, below) ccache caches a compile only when
# told to take the header's defines and time macros as given.
option(KELD_PCH "Precompile the GoogleTest and Qt headers of each target" OFF)
find_program(KELD_CCACHE ccache)
if(KELD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(keld_ccache_pch)
  if(KELD_PCH)
    set(keld_ccache_pch CCACHE_SLOPPINESS=pch_defines,time_macros)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 ${keld_ccache_pch} ${KELD_CCACHE})
endif()

if(KELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build (clang with libFuzzer, together with the sanitizers). Every
# library, and every program that links one, is instrumented for the fuzzer's
# coverage, so that a fuzz target sees the edges of all the code it runs; the
# assertions and the array bound checks stay on in any build type. The
# executables other than the fuzz targets get the coverage callbacks from the
# sanitizer runtime, which defines them.
if(KELD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KELD_FUZZ needs clang++ (libFuzzer): configure with CXX=clang++")
  endif()
  if(NOT KELD_SANITIZE)
    message(FATAL_ERROR "KELD_FUZZ needs KELD_SANITIZE=ON: a fuzz target reports what the sanitizers find")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link -UNDEBUG)

  # keld_fuzz_target(<target> <source> DEPS <targets>...)
  # A libFuzzer target from one source, in the folder fuzz/ of the build.
  function(keld_fuzz_target target source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endfunction()
endif()

# keld_library(<target> [DEPS <targets>...] [TEST_PATHS <name> <value>...])
# A static library from every .cpp of the current folder, with the project root
# on its include path, and one test executable from every .cpp of tests/.
function(keld_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_PATHS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  keld_tests(${target}_tests DEPS ${target} TEST_PATHS ${ARG_TEST_PATHS})
endfunction()

# keld_tests(<target> DEPS <targets>... [TEST_PATHS <name> <value>...])
# One GoogleTest executable from the .cpp files of tests/, registered with CTest
# as one test.
# The paths a test needs (KELD_SOURCE_DIR, KELD_TEST_DIR and the TEST_PATHS
# pairs, which may hold generator expressions) are macros of the generated
# header "keld_test_paths.h", not compile definitions: only the tests that
# include it are compiled anew in another clone.
function(keld_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_PATHS" ${ARGN})
  if(NOT KELD_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  set(paths "#pragma once\n// Generated by the build: paths of the tests of ${target}.\n")
  string(APPEND paths "#define KELD_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n")
  string(APPEND paths "#define KELD_TEST_DIR \"${CMAKE_CURRENT_SOURCE_DIR}/tests\"\n")
  while(ARG_TEST_PATHS)
    list(POP_FRONT ARG_TEST_PATHS name value)
    string(APPEND paths "#define ${name} \"${value}\"\n")
  endwhile()
  set(paths_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_include)
  file(GENERATE OUTPUT ${paths_dir}/keld_test_paths.h CONTENT "${paths}")
  target_include_directories(${target} PRIVATE ${paths_dir})
  # One CTest entry runs the whole executable: a process per test case would
  # start the sanitizer runtime hundreds of times. Run single cases with
  # --gtest_filter on the executable.
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "KELD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Every program and library is installed into bin/ of the prefix, the
# databanks, help file and settings beside them. The installed binaries find
# the project's shared libraries beside themselves, wherever the prefix lies;
# the run paths of the build tree are not installed.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

# keld_install(TARGETS <targets>... | FILES <files>... [DESTINATION <folder>])
# Installs into bin/ of the prefix (files into another folder of the prefix
# when DESTINATION names one) and notes each file, so that the install checks
# every one of them before it copies or registers anything (see the top-level
# CMakeLists.txt). Everything installed goes through here.
function(keld_install)
  cmake_parse_arguments(ARG "" "DESTINATION" "TARGETS;FILES" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION bin)
  endif()
  foreach(target IN LISTS ARG_TARGETS)
    install(TARGETS ${target} RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
    set_property(GLOBAL APPEND PROPERTY KELD_INSTALLED_FILES "$<TARGET_FILE:${target}>")
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    install(FILES ${file} DESTINATION ${ARG_DESTINATION})
    set_property(GLOBAL APPEND PROPERTY KELD_INSTALLED_FILES "${file}")
  endforeach()
endfunction()

# keld_split_test(<test> <suffix> <gtest filter>)
# Moves the cases that the filter names out of the CTest entry <test> (of a
# test executable of the same name, in the current folder) into an entry
# <test>_<suffix> of their own, so that CTest runs the two side by side. The
# entry keeps every other case; a test is split once.
function(keld_split_test test suffix filter)
  if(NOT TEST ${test})
    return()
  endif()
  get_test_property(${test} ENVIRONMENT environment)
  add_test(NAME ${test}_${suffix} COMMAND ${test} --gtest_color=no)
  set_tests_properties(${test}_${suffix} PROPERTIES ENVIRONMENT "${environment};GTEST_FILTER=${filter}")
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${filter}")
endfunction()

# Precompiled headers (KELD_PCH): GoogleTest's and Qt's headers, parsed once
# per target instead of once per source. Every test executable gets
# GoogleTest's, and every target that links Qt, directly or through the
# project's libraries, gets the Qt headers of the modules it reaches. The
# sources still include what they use, so a build without them is the same.

# Every target a target links, its own libraries' links included.
function(_keld_linked_targets target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(type ${current} TYPE)
    set(links)
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      if(link MATCHES "NOTFOUND$" OR link MATCHES "^\\$<" OR NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Adds the precompiled headers to every target of <dir> and its subfolders.
function(keld_precompile_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS 2)
      continue()  # one source: nothing to share
    endif()
    _keld_linked_targets(${target} linked)
    set(headers)
    if(GTest::gtest IN_LIST linked OR GTest::gtest_main IN_LIST linked)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(GTest::gmock IN_LIST linked OR GTest::gmock_main IN_LIST linked)
      list(APPEND headers <gmock/gmock.h>)
    endif()
    if(Qt6::Core IN_LIST linked)
      list(APPEND headers <QString> <QStringList> <QObject> <QVariant>)
    endif()
    if(Qt6::Widgets IN_LIST linked)
      list(APPEND headers <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>)
    endif()
    if(Qt6::Test IN_LIST linked)
      list(APPEND headers <QTest>)
    endif()
    if(headers)
      target_precompile_headers(${target} PRIVATE <string> <vector> <map> <memory> ${headers})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    keld_precompile_headers(${subdir})
  endforeach()
endfunction()
