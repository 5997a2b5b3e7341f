# cmake -D OBJECT=<object> -P joinDepfiles.cmake
# Writes <object>.d as the preprocessor's dependency file <object>.cpp.d followed by the
# assembler's <object>.as.d, for the build tool reads one dependency file per command. A source
# that is not preprocessed leaves no <object>.cpp.d.
set(joined "")
foreach(part ${OBJECT}.cpp.d ${OBJECT}.as.d)
  if(EXISTS ${part})
    file(READ ${part} text)
    string(APPEND joined "${text}\n")
  endif()
endforeach()
file(WRITE ${OBJECT}.d "${joined}")
