# Shared compile settings and the one way a folder of src/ becomes a library.

add_library(koy_settings INTERFACE)
target_compile_options(koy_settings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>
  # g++ 12 reports overlapping copies inside std::string's own operator+ when it inlines it at
  # -O2 (a known false positive of that release); the sanitizer builds check the real thing.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<AND:$<BOOL:${KOY_WARNINGS_AS_ERRORS}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)
if(KOY_SANITIZE)
  target_compile_options(koy_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(koy_settings INTERFACE -fsanitize=address,undefined)
endif()

# koy_library(NAME DEPENDS lib...): every .cpp below src/NAME is one static library.
function(koy_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "src/${name} holds no source file")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC koy_settings ${ARG_DEPENDS})
endfunction()

# koy_test_suite(NAME DEPENDS lib...): every .cpp below tests/NAME is one GoogleTest executable.
function(koy_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "tests/${name} holds no test file")
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    KOY_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    KOY_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KOY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
