# add_riscv_program(<name> [C_START] SOURCES <files...>)
# Cross-builds a program for the board into out/<name> (ELF with line information) and
# out/<name>.bin (raw image loaded at 0x80000000), in the folder of its first source: the layout
# the debug adapter's launch expects beside the program. C_START links the C start-up code.
# A program is rebuilt when a file that one of its sources includes changes.

find_program(RISCV_GCC riscv64-unknown-elf-gcc REQUIRED)
find_program(RISCV_OBJCOPY riscv64-unknown-elf-objcopy REQUIRED)
set(RISCV_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/riscv/board.ld)
set(RISCV_START ${CMAKE_CURRENT_LIST_DIR}/riscv/start.S)
set(RISCV_JOIN_DEPFILES ${CMAKE_CURRENT_LIST_DIR}/riscv/joinDepfiles.cmake)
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

  # Each source is compiled on its own into a numbered object (sources of the same name in two
  # folders do not meet), with the files it includes as its dependencies: the preprocessor lists
  # those of #include, and in an assembly source the assembler lists those of .include; the two
  # lists are joined into the one dependency file the build tool reads. The assembler reads the
  # preprocessor's output from a pipe (-pipe), so it lists no temporary file, and it runs in a
  # folder of its own and finds a .include beside the source through -I, so it lists the full
  # path. For C it would list only the source's bare name, taken from the compiler's output.
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/riscv_${name})
  file(MAKE_DIRECTORY ${objdir})
  set(objects)
  set(index 0)
  foreach(src ${sources})
    get_filename_component(srcname ${src} NAME)
    get_filename_component(srcdir ${src} DIRECTORY)
    set(obj ${objdir}/${index}-${srcname}.o)
    if(src MATCHES "\\.c$")
      set(dependencies -MD -MF ${obj}.d)
      set(join)
    else()
      set(dependencies -MD -MF ${obj}.cpp.d -Wa,-I,${srcdir},--MD,${obj}.as.d)
      set(join COMMAND ${CMAKE_COMMAND} -D OBJECT=${obj} -P ${RISCV_JOIN_DEPFILES})
    endif()
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${RISCV_GCC} ${RISCV_FLAGS} -pipe -c ${src} -o ${obj} ${dependencies}
      ${join}
      DEPENDS ${src} ${RISCV_JOIN_DEPFILES}
      DEPFILE ${obj}.d
      WORKING_DIRECTORY ${objdir}
      VERBATIM)
    list(APPEND objects ${obj})
    math(EXPR index "${index} + 1")
  endforeach()

  set(elf ${dir}/out/${name})
  add_custom_command(
    OUTPUT ${elf} ${elf}.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/out
    COMMAND ${RISCV_GCC} ${RISCV_FLAGS} -T ${RISCV_LINKER_SCRIPT} -o ${elf} ${objects}
    COMMAND ${RISCV_OBJCOPY} -O binary ${elf} ${elf}.bin
    DEPENDS ${objects} ${RISCV_LINKER_SCRIPT}
    COMMENT "Cross-building RISC-V program ${name}"
    VERBATIM)
  add_custom_target(riscv_${name} ALL DEPENDS ${elf} ${elf}.bin)
endfunction()
