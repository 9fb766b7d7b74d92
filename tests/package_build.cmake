# Builds the Debian package with scripts/package.sh in a tree of its own and
# unpacks it into a scratch root for the package checks; reports a skip when
# a Debian packaging tool is not installed.
# Arguments: SOURCE_DIR, BUILD_DIR, DEB (the file the package must be).

file(REMOVE "${DEB}")
file(REMOVE_RECURSE "${BUILD_DIR}/root")
foreach(tool IN ITEMS dpkg dpkg-buildflags dpkg-parsechangelog dpkg-shlibdeps file)
  unset(tool_path)
  find_program(tool_path "${tool}" NO_CACHE)
  if(NOT tool_path)
    message("SKIPPED: not installed: ${tool}")
    return()
  endif()
endforeach()

execute_process(COMMAND "${SOURCE_DIR}/scripts/package.sh" "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE printed ERROR_VARIABLE log
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/package.sh failed: ${rc}\n${log}")
endif()
if(NOT printed STREQUAL DEB)
  message(FATAL_ERROR "scripts/package.sh made '${printed}', not '${DEB}'")
endif()

execute_process(COMMAND dpkg -x "${DEB}" "${BUILD_DIR}/root" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x ${DEB} failed: ${rc}")
endif()
message(STATUS "built and unpacked ${DEB}")
