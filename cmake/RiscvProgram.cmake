# add_riscv_program(<name> [C_START] SOURCES <files...>)
# Cross-builds a program for the board into out/<name> (ELF with line information) and
# out/<name>.bin (raw image loaded at 0x80000000), in the folder of its first source: the layout
# the debug adapter's launch expects beside the program. C_START links the C start-up code.

find_program(RISCV_GCC riscv64-unknown-elf-gcc REQUIRED)
find_program(RISCV_OBJCOPY riscv64-unknown-elf-objcopy REQUIRED)
set(RISCV_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/riscv/board.ld)
set(RISCV_START ${CMAKE_CURRENT_LIST_DIR}/riscv/start.S)
set(RISCV_FLAGS -march=rv32i_zicsr -mabi=ilp32 -nostdlib -g -O0 -ffreestanding)

function(add_riscv_program name)
  cmake_parse_arguments(P "C_START" "" "SOURCES" ${ARGN})
  list(GET P_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE)
  get_filename_component(dir ${first} DIRECTORY)
  set(sources)
  foreach(src ${P_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    list(APPEND sources ${src})
  endforeach()
  if(P_C_START)
    list(PREPEND sources ${RISCV_START})
  endif()
  set(elf ${dir}/out/${name})
  add_custom_command(
    OUTPUT ${elf} ${elf}.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/out
    COMMAND ${RISCV_GCC} ${RISCV_FLAGS} -T ${RISCV_LINKER_SCRIPT} -o ${elf} ${sources}
    COMMAND ${RISCV_OBJCOPY} -O binary ${elf} ${elf}.bin
    DEPENDS ${sources} ${RISCV_LINKER_SCRIPT}
    WORKING_DIRECTORY ${dir}
    COMMENT "Cross-building RISC-V program ${name}"
    VERBATIM)
  add_custom_target(riscv_${name} ALL DEPENDS ${elf} ${elf}.bin)
endfunction()
