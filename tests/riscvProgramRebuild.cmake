# cmake -D FIXTURE=<dir> -D WORK=<dir> -D RISCV_PROGRAM=<RiscvProgram.cmake> -D GENERATOR=<name>
#       -P riscvProgramRebuild.cmake
# Builds the fixture's programs in WORK, then changes each file that one of them includes and
# checks that the next build rebuilds that program and no other; with nothing changed, a build
# rebuilds nothing.
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/source)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR} -D RISCV_PROGRAM=${RISCV_PROGRAM}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "configuring the fixture failed:\n${output}")
endif()

# Builds and checks that exactly the programs named were built.
function(expect_built what)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${what}: the build failed:\n${output}")
  endif()
  string(REGEX MATCHALL "Cross-building RISC-V program [a-z]+" lines "${output}")
  list(TRANSFORM lines REPLACE "Cross-building RISC-V program " "")
  list(SORT lines)
  if(NOT "${lines}" STREQUAL "${ARGN}")
    message(FATAL_ERROR "${what}: built '${lines}', expected '${ARGN}':\n${output}")
  endif()
endfunction()

expect_built("the first build" assembly c)
expect_built("a build with nothing changed")
foreach(change assemblyValues.h:assembly routine.inc:assembly cValues.h:c)
  string(REPLACE ":" ";" change ${change})
  list(GET change 0 included)
  list(GET change 1 program)
  file(TOUCH ${WORK}/source/${included})
  expect_built("a change to ${included}" ${program})
endforeach()
