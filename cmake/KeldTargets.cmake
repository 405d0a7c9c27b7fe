# Compiler settings and the helpers that define the project's libraries and tests.

add_compile_options(-Wall -Wextra -ffp-contract=off)
# GCC 12 at -O2 reports -Wrestrict on plain std::string assignments (GCC bug
# 105329) and -Wmaybe-uninitialized on the string member of a std::variant
# built in an initializer list (GCC bug 80635): both false positives that
# later compilers no longer give. The debug build that CI runs keeps them on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()
if(KELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# keld_library(<target> [DEPS <targets>...])
# A static library from every .cpp of the current folder, with the project root
# on its include path, and one test executable from every .cpp of tests/.
function(keld_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  keld_tests(${target}_tests DEPS ${target})
endfunction()

# keld_tests(<target> DEPS <targets>...)
# One GoogleTest executable from the .cpp files of tests/, registered with CTest.
function(keld_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT KELD_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    KELD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KELD_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KELD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
