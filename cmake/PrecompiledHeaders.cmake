# The standard library's headers cost most of a source's compile time under clang, and the test framework's
# header most of the rest in tests. They are compiled once per kind of target instead of once per source: three
# donor targets carry them (library code, programs, test programs), and every other C++ target reuses the one
# of its kind. A reused header must have been compiled with the same options (position-independent code for
# libraries, position-independent executables for programs), hence one donor per kind; a target with compile
# options of its own compiles without them.
#
# clang only: g++ 12 loses track of which precompiled lines come from system headers and then reports its known
# false positives inside the standard library (-Wstringop-overflow in std::string) for our code.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(winplat_precompiled_headers_default ON)
else()
  set(winplat_precompiled_headers_default OFF)
endif()
option(WINPLAT_PRECOMPILED_HEADERS "Compile the standard and test-framework headers once per kind of target"
       ${winplat_precompiled_headers_default})

set(winplat_standard_headers
    <algorithm> <array> <atomic> <charconv> <chrono> <condition_variable> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <deque> <filesystem> <fstream> <functional> <iterator> <limits> <list> <map> <memory> <mutex>
    <new> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <system_error> <thread>
    <tuple> <unordered_map> <utility> <variant> <vector>)

# winplat_add_precompiled_header_donors()
function(winplat_add_precompiled_header_donors)
  set(donor_source ${CMAKE_SOURCE_DIR}/cmake/precompiled_headers/donor.cpp)
  add_library(winplat_pch_library OBJECT ${donor_source})
  add_executable(winplat_pch_program ${donor_source})
  add_executable(winplat_pch_tests ${donor_source})
  target_link_libraries(winplat_pch_tests PRIVATE GTest::gtest)
  foreach(donor winplat_pch_library winplat_pch_program)
    target_precompile_headers(${donor} PRIVATE ${winplat_standard_headers})
  endforeach()
  target_precompile_headers(winplat_pch_tests PRIVATE ${winplat_standard_headers} <gtest/gtest.h>)
endfunction()

# The donor whose headers `target` reuses, or nothing when it compiles no C++ of its own or with options of
# its own.
function(winplat_precompiled_header_donor target result)
  set(${result} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$"
     OR target MATCHES "^winplat_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  get_target_property(own_headers ${target} PRECOMPILE_HEADERS)
  if(NOT sources OR own_headers)
    return()
  endif()
  if(NOT type STREQUAL "EXECUTABLE")
    set(donor winplat_pch_library)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("${links}" MATCHES "(^|;)(GTest::gtest|GTest::gtest_main|winplat_testing)(;|$)")
      set(donor winplat_pch_tests)
    else()
      set(donor winplat_pch_program)
    endif()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(donor_options ${donor} COMPILE_OPTIONS)
  if("${options}" STREQUAL "${donor_options}")
    set(${result} ${donor} PARENT_SCOPE)
  endif()
endfunction()

# winplat_share_precompiled_headers(<directory>)
# Every target of `directory` and the folders below it reuses its donor's headers.
function(winplat_share_precompiled_headers directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    winplat_precompiled_header_donor(${target} donor)
    if(donor)
      target_precompile_headers(${target} REUSE_FROM ${donor})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    winplat_share_precompiled_headers(${subdirectory})
  endforeach()
endfunction()
