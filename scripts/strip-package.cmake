# CPack runs this between installing into its staging tree and packing it:
# the installed program and its window module, already stripped of their
# symbols, also lose the compiler's .comment and .note sections, as in
# Debian's own packages.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*" "${CPACK_TEMPORARY_DIRECTORY}/usr/libexec/MabrinCalc/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_MABRIN_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed: ${rc}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no program under ${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
endif()
