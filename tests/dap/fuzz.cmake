# A libFuzzer target for the framing and decoding path, built with clang (the main build may use
# another compiler) and run for a few seconds as a test. Skipped when clang with libFuzzer is
# missing (Debian: clang and libclang-rt-14-dev).
find_program(DAP_FUZZ_CXX NAMES clang++ clang++-14)
set(dapFuzzProbe ${CMAKE_CURRENT_BINARY_DIR}/fuzzProbe.cpp)
file(WRITE ${dapFuzzProbe}
  "#include <cstddef>\n#include <cstdint>\n"
  "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
if(DAP_FUZZ_CXX)
  execute_process(
    COMMAND ${DAP_FUZZ_CXX} -fsanitize=fuzzer ${dapFuzzProbe} -o ${CMAKE_CURRENT_BINARY_DIR}/fuzzProbe
    RESULT_VARIABLE dapFuzzProbeResult OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT DAP_FUZZ_CXX OR NOT dapFuzzProbeResult EQUAL 0)
  message(STATUS "clang with libFuzzer not found: the fuzz test dapFuzzFraming is skipped")
  return()
endif()

set(dapRoot ${CMAKE_CURRENT_SOURCE_DIR}/../../infrastructure/dap)
set(debuggerDir ${CMAKE_CURRENT_SOURCE_DIR}/../../infrastructure/debugger)
file(GLOB dapSources CONFIGURE_DEPENDS ${dapRoot}/src/*.cpp)
file(GLOB dapHeaders CONFIGURE_DEPENDS ${dapRoot}/include/dap/*.h)

# nlohmann-json is header only; pass its include directory unless it is a system one (an explicit
# -I/usr/include breaks the C++ headers' include_next).
find_package(nlohmann_json 3 REQUIRED)
get_target_property(jsonIncludes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(REMOVE_ITEM jsonIncludes /usr/include /usr/local/include)
list(TRANSFORM jsonIncludes PREPEND -isystem)

# One compile per source, so they build in parallel, then one link.
set(dapFuzzFlags -std=c++20 -O1 -g -pthread -fsanitize=fuzzer,address,undefined
                 -fno-sanitize-recover=undefined)
set(dapFuzzObjects)
foreach(source IN LISTS dapSources ITEMS ${CMAKE_CURRENT_SOURCE_DIR}/fuzzFraming.cpp)
  get_filename_component(stem ${source} NAME_WE)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/fuzzObjects/${stem}.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${DAP_FUZZ_CXX} ${dapFuzzFlags} -I${dapRoot}/include -I${debuggerDir} ${jsonIncludes}
            -c ${source} -o ${object}
    DEPENDS ${source} ${dapHeaders} ${debuggerDir}/dapDefines.h
    COMMAND_EXPAND_LISTS VERBATIM)
  list(APPEND dapFuzzObjects ${object})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzzObjects)

set(dapFuzzer ${CMAKE_CURRENT_BINARY_DIR}/dapFuzzFraming)
add_custom_command(
  OUTPUT ${dapFuzzer}
  COMMAND ${DAP_FUZZ_CXX} ${dapFuzzFlags} ${dapFuzzObjects} -o ${dapFuzzer}
  DEPENDS ${dapFuzzObjects}
  COMMENT "Linking the libFuzzer target dapFuzzFraming"
  COMMAND_EXPAND_LISTS VERBATIM)
add_custom_target(dapFuzzFramingBuild ALL DEPENDS ${dapFuzzer})

# New inputs go to the build tree; the seeds in the source tree stay as they are.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzzCorpus)
add_test(NAME dapFuzzFraming
  COMMAND ${dapFuzzer} -max_total_time=5 -timeout=10 -seed=1 -print_final_stats=1
          -dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz.dict
          -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/
          ${CMAKE_CURRENT_BINARY_DIR}/fuzzCorpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzzSeeds)
set_tests_properties(dapFuzzFraming PROPERTIES TIMEOUT 120)
