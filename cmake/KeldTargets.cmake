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
# the objects of another clone's build of the same sources and options. The
# compiles with the tests' precompiled header (below) are cached too: ccache
# then hashes the header's contents in place of its macros and time stamps.
find_program(KELD_CCACHE ccache)
if(KELD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${KELD_CCACHE})
endif()

# The LLVM linker when present (scripts/setup.sh installs it): it links the
# sanitizer build's large test executables in a fraction of the GNU linker's
# time. -DKELD_LINKER=default keeps the compiler's own.
find_program(KELD_LLD ld.lld)
if(KELD_LLD)
  set(default_linker lld)
else()
  set(default_linker default)
endif()
set(KELD_LINKER ${default_linker} CACHE STRING "The linker: lld or default (the compiler's)")
if(KELD_LINKER STREQUAL "lld")
  add_link_options(-fuse-ld=lld)
endif()

if(KELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' reports need the functions and the line tables only
  # (-g1): without the descriptions of types and local variables the build
  # compiles in about a tenth less time and links smaller executables. OFF
  # keeps the build type's full debug information, for a debugger.
  option(KELD_SANITIZE_LINES_ONLY "Debug information of the sanitizer build: functions and lines only" ON)
  if(KELD_SANITIZE_LINES_ONLY)
    add_compile_options(-g1)
  endif()
  option(KELD_SANITIZE_OPTIMISED_ENGINE "Sanitizer build: the engine's libraries compiled with -O1" ON)
  # The test executables' own code (the test files, and what they take inline
  # from the headers they include) is compiled without UndefinedBehaviorSanitizer's
  # checks of every pointer use: the null, alignment and dynamic type checks
  # cost some two fifths of a test group's compile time, a null pointer that a
  # test follows is reported by AddressSanitizer all the same, and the code
  # under test, in the libraries, keeps every check. ON keeps the checks in the
  # tests' code too.
  option(KELD_SANITIZE_TEST_POINTER_CHECKS "Sanitizer build: the tests' own code keeps the pointer checks" OFF)
  set(KELD_TEST_CODE_SANITIZE_OPTIONS -fno-sanitize=null,alignment,vptr)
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
endif()

# The fuzz targets are built in the fuzz build, and in the sanitizer build of
# the tests with a replay main in place of libFuzzer (cmake/fuzz_replay_main.cpp):
# there each target's seeds and past findings (the folder fuzz/findings/<name>
# beside its source, <name> the target's name after "keld_fuzz_") go through
# it as the test entry keld_fuzz_replay.<name>.
if(KELD_FUZZ OR (KELD_TESTS AND KELD_SANITIZE))
  set(KELD_FUZZ_TARGETS ON)
else()
  set(KELD_FUZZ_TARGETS OFF)
endif()

# keld_fuzz_target(<target> <source> DEPS <targets>... [SEEDS <paths>...])
# A fuzz target from one source, in the folder fuzz/ of the build. SEEDS are
# its seed folders or files, relative to the project's root (or absolute).
function(keld_fuzz_target target source)
  cmake_parse_arguments(ARG "" "" "DEPS;SEEDS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  if(KELD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  string(REGEX REPLACE "^keld_fuzz_" "" name ${target})
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endif()
  set(inputs)
  foreach(seed IN LISTS ARG_SEEDS)
    if(IS_ABSOLUTE "${seed}")
      list(APPEND inputs ${seed})
    else()
      list(APPEND inputs ${PROJECT_SOURCE_DIR}/${seed})
    endif()
  endforeach()
  add_test(NAME keld_fuzz_replay.${name} COMMAND ${target} ${inputs}
    -optional=${folder}/findings/${name})
  set_tests_properties(keld_fuzz_replay.${name} PROPERTIES TIMEOUT 600)
endfunction()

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
  # The engine's libraries run through most of the tests' time (every deck of
  # the mutation entries, the program's runs): in the sanitizer build they are
  # optimised lightly, which keeps the sanitizers' reports.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/engine/" engine_at)
  if(KELD_SANITIZE AND KELD_SANITIZE_OPTIMISED_ENGINE AND engine_at EQUAL 0)
    target_compile_options(${target} PRIVATE -O1)
  endif()
  keld_tests(${target}_tests DEPS ${target} TEST_PATHS ${ARG_TEST_PATHS})
endfunction()

# Test files are compiled in groups: each group is one translation unit that
# includes a few of a test executable's .cpp files, so that the GoogleTest and
# Qt headers are read, and their templates instantiated, once per group rather
# than once per file (a group of eight compiles in about 40 % of the time of
# its files one by one). The names in the unnamed namespaces of the test files
# of one executable must therefore be unique within that executable; a file
# whose helpers have common names keeps them in a namespace named after the
# file instead. A file goes into the group its name hashes to, so that adding
# a file recompiles one group only. The groups include their files by a path
# relative to the group's folder, so that another clone built in the same
# place below its source tree compiles the same groups and reuses what ccache
# holds; the files that include the generated paths header (directly or
# through a header of the tests), which differs between clones, are grouped
# apart from the others, so that they do not make the others compile anew.
option(KELD_TEST_GROUPS "Compile the test files of a test executable in groups" ON)
set(KELD_TEST_GROUP_SIZE 8 CACHE STRING "Test files per group (see KELD_TEST_GROUPS)")

# keld_includes_test_paths(<file> <depth> <result>)
# Sets <result> when the file includes "keld_test_paths.h", itself or through
# the headers of the tests it includes (a header of a tests/ folder, named from
# the project root or beside the file), down to <depth> levels.
function(keld_includes_test_paths file depth result)
  set(${result} FALSE PARENT_SCOPE)
  file(STRINGS ${file} includes REGEX "^#include \"")
  cmake_path(GET file PARENT_PATH here)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    if(header STREQUAL "keld_test_paths.h")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(depth GREATER 0)
      set(found "")
      if(EXISTS ${here}/${header})
        set(found ${here}/${header})
      elseif(header MATCHES "tests/" AND EXISTS ${PROJECT_SOURCE_DIR}/${header})
        set(found ${PROJECT_SOURCE_DIR}/${header})
      endif()
      if(found)
        math(EXPR next "${depth} - 1")
        keld_includes_test_paths(${found} ${next} inner)
        if(inner)
          set(${result} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# keld_write_groups(<target> <folder> <kind> <count> <sources>...)
# Compiles the sources (absolute paths) of a target as <count> /
# KELD_TEST_GROUP_SIZE groups (rounded up), each a generated file <folder>/<kind>_<n>.cpp that
# includes its sources by a path relative to the folder. A source joins the
# group its file name hashes to. The sources stay in the target as headers,
# for the editors' sake; ninja's dependency files make a group compile again
# when one of its files changes.
function(keld_write_groups target dir kind count)
  set(sources ${ARGN})
  if(NOT sources)
    return()
  endif()
  math(EXPR groups "(${count} + ${KELD_TEST_GROUP_SIZE} - 1) / ${KELD_TEST_GROUP_SIZE}")
  math(EXPR last "${groups} - 1")
  foreach(group RANGE ${last})
    set(content_${group} "")
  endforeach()
  list(SORT sources)
  get_target_property(automoc ${target} AUTOMOC)
  foreach(source IN LISTS sources)
    cmake_path(GET source FILENAME name)
    # A source may name another of its folder (KELD_GROUP_WITH) whose group it
    # shares wherever the others fall, so that the optimiser sees both.
    get_source_file_property(with ${source} TARGET_DIRECTORY ${target} KELD_GROUP_WITH)
    if(with)
      set(name ${with})
    endif()
    string(MD5 hash "${name}")
    string(SUBSTRING "${hash}" 0 6 hash)
    math(EXPR group "0x${hash} % ${groups}")
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE relative)
    string(APPEND content_${group} "#include \"${relative}\"\n")
    # A library source's header that declares a Qt object: its moc output is
    # compiled in the group too, where the headers it needs are read already,
    # instead of in the target's own compile of its moc outputs.
    if(kind STREQUAL "sources" AND automoc)
      cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
      if(EXISTS ${header})
        file(STRINGS ${header} qt_object REGEX "^[ \t]*Q_(OBJECT|GADGET)" LIMIT_COUNT 1)
        if(qt_object)
          cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE moc)
          cmake_path(GET moc PARENT_PATH moc_dir)
          cmake_path(GET moc STEM moc_stem)
          string(APPEND content_${group} "#include \"${moc_dir}/moc_${moc_stem}.cpp\"\n")
        endif()
      endif()
    endif()
  endforeach()
  foreach(group RANGE ${last})
    if(content_${group})
      set(file ${dir}/${kind}_${group}.cpp)
      file(CONFIGURE OUTPUT ${file} @ONLY CONTENT
        "// Generated by the build: sources of ${target} compiled as one.\n${content_${group}}")
      target_sources(${target} PRIVATE ${file})
    endif()
  endforeach()
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# keld_test_sources(<target> <sources>...)
# Adds test sources (absolute, or relative to the current source folder) to a
# test executable, in groups.
function(keld_test_sources target)
  set(sources ${ARGN})
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
  list(LENGTH sources count)
  if(NOT KELD_TEST_GROUPS OR count LESS 2)
    target_sources(${target} PRIVATE ${sources})
    return()
  endif()
  set(plain)
  set(paths)
  foreach(source IN LISTS sources)
    keld_includes_test_paths(${source} 3 local)
    if(local)
      list(APPEND paths ${source})
    else()
      list(APPEND plain ${source})
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${sources})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups)
  list(LENGTH plain plain_count)
  list(LENGTH paths paths_count)
  keld_write_groups(${target} ${dir} plain ${plain_count} ${plain})
  keld_write_groups(${target} ${dir} paths ${paths_count} ${paths})
endfunction()

# The desktop program's libraries (every library of app/, and any other that
# links Qt) are compiled in groups too, as the test files are: reading the Qt
# headers dominates their compile time. The same rule holds for their names:
# a name in a source file's unnamed namespace, a file-local (static) function
# or a using directive reaches the other files of its group, so such names are
# unique within a library. A source that cannot share a translation unit is
# marked in its folder's CMakeLists.txt,
#   set_source_files_properties(odd.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# and compiled on its own. A source that another target of its folder also
# compiles (a fuzz target's copy) is compiled on its own as well. Applied to
# every target of the tree at the end of the top-level CMakeLists.txt, so that
# a new library gets it without an edit.
option(KELD_LIBRARY_GROUPS "Compile the desktop program's library sources in groups" ON)
# The engine's library sources are compiled in groups as well, by the same
# rule. In an optimised build the optimiser then sees more of the engine at
# once and inlines across the files of a group, so the code differs from a
# build of the files one by one, but no result may: bench/compare_outputs.sh
# compares every output file of two builds (-DKELD_ENGINE_GROUPS=OFF for the
# one of the files one by one).
option(KELD_ENGINE_GROUPS "Compile the engine's library sources in groups too" ON)
include(${CMAKE_CURRENT_LIST_DIR}/ungrouped_sources.cmake)
list(TRANSFORM KELD_UNGROUPED_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/")

# keld_group_library_sources(<folder>)
# Groups the sources of the libraries defined in the folder and below it.
function(keld_group_library_sources dir)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    keld_group_library_sources(${sub})
  endforeach()
  if(NOT KELD_LIBRARY_GROUPS)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  # Sources that more than one target of the folder compiles stay on their own.
  set(used)
  set(shared)
  foreach(target IN LISTS targets)
    get_target_property(target_sources ${target} SOURCES)
    if(target_sources)
      list(TRANSFORM target_sources PREPEND "${dir}/" REGEX "^[^/$]")
      list(REMOVE_DUPLICATES target_sources)
      foreach(source IN LISTS target_sources)
        if(source IN_LIST used)
          list(APPEND shared ${source})
        else()
          list(APPEND used ${source})
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/app/" app_at)
    string(REGEX MATCH "^${PROJECT_SOURCE_DIR}/engine/" engine_dir "${dir}/")
    if(NOT app_at EQUAL 0 AND NOT "${links}" MATCHES "Qt6::"
       AND NOT (KELD_ENGINE_GROUPS AND engine_dir))
      continue()
    endif()
    get_target_property(target_sources ${target} SOURCES)
    list(TRANSFORM target_sources PREPEND "${dir}/" REGEX "^[^/$]")
    # The number of groups counts the sources left on their own too, so that
    # marking one does not move the others to other groups.
    set(grouped)
    set(count 0)
    foreach(source IN LISTS target_sources)
      if(NOT source MATCHES "\\.cpp$" OR source IN_LIST shared)
        continue()
      endif()
      math(EXPR count "${count} + 1")
      if(source IN_LIST KELD_UNGROUPED_SOURCES)
        continue()
      endif()
      get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(header ${source} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      if(NOT skip AND NOT header AND NOT generated)
        list(APPEND grouped ${source})
      endif()
    endforeach()
    list(LENGTH grouped grouped_count)
    if(grouped_count GREATER 1)
      get_target_property(binary_dir ${target} BINARY_DIR)
      keld_write_groups(${target} ${binary_dir}/${target}_groups sources ${count} ${grouped})
    endif()
  endforeach()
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
  add_executable(${target})
  keld_test_sources(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} keld_test_main)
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
# keld_embed_leak_suppressions(<program>)
# In the sanitizer build, gives a Qt program the leak suppressions of the
# widget tests (system libraries' one-time allocations) as its own default
# (the program defines __lsan_default_suppressions from kLeakSuppressions of
# "keld_lsan_suppressions.h" when KELD_LSAN_SUPPRESSIONS is defined), so
# that it ends with exit code 0 however it is started.
function(keld_embed_leak_suppressions target)
  if(NOT KELD_SANITIZE)
    return()
  endif()
  set(lsan_supp ${PROJECT_SOURCE_DIR}/app/controls/testing/lsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lsan_supp})
  file(READ ${lsan_supp} suppressions)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_include/keld_lsan_suppressions.h
    CONTENT "#pragma once\n// Generated by the build from app/controls/testing/lsan.supp.\ninline constexpr const char* kLeakSuppressions = R\"supp(@suppressions@)supp\";\n"
    @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_include)
  target_compile_definitions(${target} PRIVATE KELD_LSAN_SUPPRESSIONS)
endfunction()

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

# keld_tests_by_file(<test executable> <file regex> [COST <cost>] [RESOURCE_GROUPS <groups>]
#                    [ENVIRONMENT <values>...])
# Registers a test executable of the current folder as one CTest entry per
# source file whose path matches the regex, so that CTest runs the files side
# by side: <executable>.<file name> runs the cases that the file's TEST and
# TEST_F lines name. <executable>.others runs every case that no file's entry
# names (none, unless a file defines cases some other way), so that no case is
# left out. When the executable already has its one entry <executable> (as
# keld_tests makes it), that entry runs the cases no file's entry names in
# place of <executable>.others, and the file entries take its environment
# and cost. Done at the end of the folder's CMakeLists.txt, so that sources
# added to the executable after the call have their entries too.
function(keld_tests_by_file target regex)
  cmake_parse_arguments(ARG "" "COST;RESOURCE_GROUPS" "ENVIRONMENT" ${ARGN})
  set_target_properties(${target} PROPERTIES KELD_ENTRY_REGEX "${regex}" KELD_ENTRY_COST "${ARG_COST}"
    KELD_ENTRY_RESOURCES "${ARG_RESOURCE_GROUPS}" KELD_ENTRY_ENVIRONMENT "${ARG_ENVIRONMENT}")
  # (The call is written out here: a deferred call reads its variables when it runs.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL keld_register_tests_by_file ${target})")
endfunction()

function(keld_register_tests_by_file target)
  get_target_property(regex ${target} KELD_ENTRY_REGEX)
  get_target_property(cost ${target} KELD_ENTRY_COST)
  get_target_property(resources ${target} KELD_ENTRY_RESOURCES)
  get_target_property(environment ${target} KELD_ENTRY_ENVIRONMENT)
  get_target_property(sources ${target} SOURCES)
  set(named)
  set(entries)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "${regex}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    file(READ ${path} text)
    string(REGEX MATCHALL "\nTEST(_F)?\\([ \n]*[A-Za-z0-9_]+,[ \n]*[A-Za-z0-9_]+[ \n]*\\)" lines "\n${text}")
    set(cases)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^\nTEST(_F)?\\([ \n]*([A-Za-z0-9_]+),[ \n]*([A-Za-z0-9_]+).*" "\\2.\\3" name "${line}")
      list(APPEND cases ${name})
    endforeach()
    if(cases)
      cmake_path(GET source STEM stem)
      list(JOIN cases ":" filter)
      add_test(NAME ${target}.${stem} COMMAND ${target} --gtest_color=no --gtest_filter=${filter})
      list(APPEND entries ${target}.${stem})
      list(APPEND named ${cases})
    endif()
  endforeach()
  list(JOIN named ":" filter)
  if(TEST ${target})
    set(others ${target})
    get_test_property(${target} ENVIRONMENT whole_environment)
    get_test_property(${target} COST whole_cost)
    if(whole_environment)
      list(PREPEND environment ${whole_environment})
    endif()
    if(NOT cost AND whole_cost)
      set(cost ${whole_cost})
    endif()
    set_tests_properties(${entries} PROPERTIES ENVIRONMENT "${environment}")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment};GTEST_FILTER=-${filter}")
  else()
    set(others ${target}.others)
    add_test(NAME ${others} COMMAND ${target} --gtest_color=no --gtest_filter=-${filter})
    set_tests_properties(${entries} ${others} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(cost)
    set_tests_properties(${entries} PROPERTIES COST ${cost})
  endif()
  if(resources)
    set_tests_properties(${entries} ${others} PROPERTIES RESOURCE_GROUPS ${resources})
  endif()
endfunction()

# The test executables compile with a precompiled header of GoogleTest and
# the standard library's common headers (and, for the tests that use Qt, the
# common Qt Widgets headers as well), made once for all of them: reading
# these headers is about a tenth of a test group's compile time, a third with
# Qt Widgets. A precompiled header serves only compiles with its own options,
# and the Qt libraries make their users' code position-independent (-fPIC),
# so there are two: one that the tests without Qt share and one that the tests with
# Qt Widgets share. The test sources still include what they use, so that they
# compile without (-DKELD_TEST_PCH=OFF). g++ writes a precompiled header that
# differs from build to build, and ccache finds a compile that uses one again
# only while the header is the same file: with ccache the tests' objects of one
# clone serve another (as CI builds in fresh clones) only without it. So it is
# on by default only for g++ (whose precompiled headers this is set up for)
# and a build without ccache (none installed, or CCACHE_DISABLE set at the
# configure, as a cold CI run has it).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (NOT KELD_CCACHE OR "$ENV{CCACHE_DISABLE}"))
  set(default_pch ON)
else()
  set(default_pch OFF)
endif()
option(KELD_TEST_PCH "Compile the tests with a shared precompiled header" ${default_pch})
set(KELD_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <filesystem>
    <fstream> <functional> <map> <memory> <sstream> <string> <vector>)
# (Not Qt Test: its users' compiles define their own folders for it, and a
# precompiled header serves only compiles that define a macro as it did.)
# The Qt headers that the desktop program's sources include most.
set(KELD_QT_TEST_PCH_HEADERS <QAction> <QApplication> <QClipboard> <QComboBox> <QEvent> <QFile>
    <QFontMetrics> <QFrame> <QGuiApplication> <QHeaderView> <QImage> <QKeyEvent> <QLabel>
    <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QMouseEvent> <QPainter>
    <QPixmap> <QPlainTextEdit> <QPointer> <QProcess> <QPushButton> <QScreen> <QScrollBar>
    <QStandardPaths> <QString> <QTabWidget> <QTableWidget> <QTextBrowser> <QTimer> <QToolBar>
    <QUrl> <QVBoxLayout> <QWidget>)
# The libraries that link Qt Widgets (the desktop program's, the data browser's)
# share a precompiled header of those and the common standard headers as well,
# by the same default: reading them is a fifth to a third of such a library's
# group. (It is compiled with the libraries' options: their code keeps every
# sanitizer check.)
option(KELD_LIBRARY_PCH "Compile the Qt Widgets libraries with a shared precompiled header" ${default_pch})
set(KELD_LIBRARY_PCH_HEADERS <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <sstream> <string> <vector> ${KELD_QT_TEST_PCH_HEADERS})

# keld_links_qt(<target> <result>)
# Sets <result> to "widgets" when the target links Qt Widgets, to "qt" when it
# links other Qt libraries only, and to "" when it links none, itself or
# through the project's libraries it links.
function(keld_links_qt target result)
  get_property(seen GLOBAL PROPERTY KELD_QT_SEEN_${target} SET)
  if(seen)
    get_property(value GLOBAL PROPERTY KELD_QT_SEEN_${target})
    set(${result} "${value}" PARENT_SCOPE)
    return()
  endif()
  set(value "")
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    set(inner "")
    if(link MATCHES "^Qt6::Widgets$")
      set(inner widgets)
    elseif(link MATCHES "^Qt6::")
      set(inner qt)
    elseif(TARGET ${link} AND NOT link MATCHES "::")
      keld_links_qt(${link} inner)
    endif()
    if(inner STREQUAL "widgets")
      set(value widgets)
      break()
    elseif(inner STREQUAL "qt")
      set(value qt)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY KELD_QT_SEEN_${target} "${value}")
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# keld_test_executables(<folder> <result>)
# Sets <result> to the GoogleTest executables defined in the folder and below
# it (those that link GoogleTest or the widget tests' main).
function(keld_test_executables dir result)
  set(found "")
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    keld_test_executables(${sub} inner)
    list(APPEND found ${inner})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "${links}" MATCHES "GTest::|keld_widget_test_main")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# keld_library_precompiled_headers(<folder>)
# Gives every library defined in the folder and below it that links Qt
# Widgets the libraries' shared precompiled header. Applied at the end of the
# top-level CMakeLists.txt.
function(keld_library_precompiled_headers dir)
  if(NOT KELD_LIBRARY_PCH OR NOT TARGET Qt6::Widgets)
    return()
  endif()
  if(dir STREQUAL PROJECT_SOURCE_DIR)
    set(host_source ${PROJECT_BINARY_DIR}/keld_library_pch.cpp)
    file(CONFIGURE OUTPUT ${host_source} CONTENT "// Generated by the build: makes the libraries' precompiled header.\n")
    add_library(keld_qt_library_pch OBJECT ${host_source})
    target_link_libraries(keld_qt_library_pch PRIVATE Qt6::Widgets)
    set_target_properties(keld_qt_library_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(keld_qt_library_pch PRIVATE ${KELD_LIBRARY_PCH_HEADERS})
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    keld_library_precompiled_headers(${sub})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" OR target MATCHES "_pch$")
      continue()
    endif()
    keld_links_qt(${target} qt)
    if(qt STREQUAL "widgets")
      target_precompile_headers(${target} REUSE_FROM keld_qt_library_pch)
    endif()
  endforeach()
endfunction()

# keld_test_build_settings(<folder>)
# Gives every test executable defined in the folder and below it the
# sanitizer checks of the test code and the shared precompiled header that
# fits it. Applied at the end of the top-level CMakeLists.txt, so that a new
# test executable gets them without an edit.
function(keld_test_build_settings dir)
  if(NOT KELD_TESTS)
    return()
  endif()
  keld_test_executables(${dir} targets)
  if(KELD_SANITIZE AND NOT KELD_SANITIZE_TEST_POINTER_CHECKS)
    foreach(target IN LISTS targets)
      target_compile_options(${target} PRIVATE ${KELD_TEST_CODE_SANITIZE_OPTIONS})
    endforeach()
  endif()
  if(NOT KELD_TEST_PCH)
    return()
  endif()
  set(host_source ${PROJECT_BINARY_DIR}/keld_test_pch.cpp)
  file(CONFIGURE OUTPUT ${host_source} CONTENT "// Generated by the build: makes the tests' precompiled header.\n")
  set(hosts keld_test_pch)
  add_library(keld_test_pch OBJECT ${host_source})
  target_link_libraries(keld_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(keld_test_pch PRIVATE ${KELD_TEST_PCH_HEADERS})
  if(TARGET Qt6::Widgets)
    list(APPEND hosts keld_qt_test_pch)
    add_library(keld_qt_test_pch OBJECT ${host_source})
    target_link_libraries(keld_qt_test_pch PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
    target_precompile_headers(keld_qt_test_pch PRIVATE ${KELD_TEST_PCH_HEADERS} ${KELD_QT_TEST_PCH_HEADERS})
  endif()
  # (The headers are compiled with the options of the compiles they serve.)
  if(KELD_SANITIZE AND NOT KELD_SANITIZE_TEST_POINTER_CHECKS)
    foreach(host IN LISTS hosts)
      target_compile_options(${host} PRIVATE ${KELD_TEST_CODE_SANITIZE_OPTIONS})
    endforeach()
  endif()
  foreach(target IN LISTS targets)
    # (A test that links Qt but not Qt Widgets has neither's options.)
    keld_links_qt(${target} qt)
    if(qt STREQUAL "")
      target_precompile_headers(${target} REUSE_FROM keld_test_pch)
    elseif(qt STREQUAL "widgets" AND TARGET keld_qt_test_pch)
      target_precompile_headers(${target} REUSE_FROM keld_qt_test_pch)
    endif()
  endforeach()
endfunction()
