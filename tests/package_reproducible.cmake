# Builds the Debian package a second time with scripts/package.sh, in another
# tree, and checks that it has the same bytes as the first (DEB): nothing of
# the time or the folder of a build gets into the package. Reports a skip
# when there is no first package.
# Arguments: SOURCE_DIR, BUILD_DIR (the second tree), DEB.

if(NOT EXISTS "${DEB}")
  message("SKIPPED: no package built")
  return()
endif()

file(REMOVE_RECURSE "${BUILD_DIR}")
execute_process(COMMAND "${SOURCE_DIR}/scripts/package.sh" "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE again ERROR_VARIABLE log
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/package.sh failed: ${rc}\n${log}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DEB}" "${again}" RESULT_VARIABLE differ)
if(differ)
  # What differs: the members' listings (times, sizes), then the first bytes.
  execute_process(COMMAND dpkg-deb -c "${DEB}" OUTPUT_VARIABLE first_files)
  execute_process(COMMAND dpkg-deb -c "${again}" OUTPUT_VARIABLE second_files)
  execute_process(COMMAND cmp "${DEB}" "${again}" OUTPUT_VARIABLE first_byte ERROR_VARIABLE first_byte)
  message(FATAL_ERROR "two builds gave different packages: ${DEB} and ${again}\n${first_byte}\n"
                      "first:\n${first_files}\nsecond:\n${second_files}")
endif()
message(STATUS "${DEB} and ${again} are the same bytes")
