# Checks the Debian package that package_build.cmake made and unpacked;
# reports a skip when there is no package or the checking tool is missing.
# Arguments: CHECK (contents, lintian or desktop), DEB, ROOT (the unpacked
# package), and for contents EXPECTED (the listing file) and VERSION.

if(NOT EXISTS "${DEB}")
  message("SKIPPED: no package built")
  return()
endif()

function(require_tool tool)
  find_program(tool_path "${tool}" NO_CACHE)
  if(NOT tool_path)
    message("SKIPPED: not installed: ${tool}")
    set(missing TRUE PARENT_SCOPE)
  endif()
endfunction()

if(CHECK STREQUAL "desktop")
  # The installed desktop entry and metainfo still pass their validators.
  set(STAGE_DIR "${ROOT}/usr")
  include("${CMAKE_CURRENT_LIST_DIR}/desktop_validate.cmake")
  return()
endif()

if(CHECK STREQUAL "lintian")
  require_tool(lintian)
  if(missing)
    return()
  endif()
  # Warnings fail too; informational tags are printed for the log.
  execute_process(COMMAND lintian --fail-on error,warning --display-info "${DEB}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("lintian: exit ${rc}\n${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian found errors or warnings")
  endif()
  return()
endif()

if(NOT CHECK STREQUAL "contents")
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
require_tool(dpkg-deb)
if(missing)
  return()
endif()
set(errors "")

# Exactly the expected entries, each with its mode and owner.
execute_process(COMMAND dpkg-deb --contents "${DEB}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed: ${rc}")
endif()
string(REGEX REPLACE "([^ \n]+) +([^ \n]+) +[0-9]+ +[^ \n]+ +[^ \n]+ +([^\n]+)" "\\1 \\2 \\3" listing "${listing}")
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" actual "${listing}")
file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
list(SORT actual)
list(SORT expected)
if(NOT actual STREQUAL expected)
  set(unexpected ${actual})
  list(REMOVE_ITEM unexpected ${expected})
  set(absent ${expected})
  list(REMOVE_ITEM absent ${actual})
  list(JOIN unexpected "\n    " unexpected)
  list(JOIN absent "\n    " absent)
  string(APPEND errors "\n  entries not expected:\n    ${unexpected}\n  entries missing:\n    ${absent}")
endif()

# The control fields a user and apt rely on; the Qt widgets dependency is
# the one dpkg-shlibdeps finds in the binary.
set(field_checks
  "Package" "^mabrincalc$"
  "Version" "^${VERSION}$"
  "Section" "^utils$"
  "Maintainer" "^[^<]+ <[^>]+@[^>]+>$"
  "Depends" "(^|, )libqt6widgets6 \\(>= [0-9.]+\\)(,|$)"
  "Recommends" "^fonts-ipafont-gothic, qt6-translations-l10n$"
  "Description" "\n .*マブリン計算")
while(field_checks)
  list(POP_FRONT field_checks field pattern)
  execute_process(COMMAND dpkg-deb --field "${DEB}" "${field}" OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${pattern}")
    string(APPEND errors "\n  ${field}: '${value}' does not match '${pattern}'")
  endif()
endwhile()

# The changelog's latest entry is this version, so that a version bump
# without its changelog entry is caught.
execute_process(COMMAND gzip -dc "${ROOT}/usr/share/doc/mabrincalc/changelog.gz"
                OUTPUT_VARIABLE changelog RESULT_VARIABLE rc)
if(NOT changelog MATCHES "^mabrincalc \\(${VERSION}\\) ")
  string(REGEX MATCH "^[^\n]*" first_line "${changelog}")
  string(APPEND errors "\n  changelog starts with '${first_line}', not version ${VERSION} (gzip exit ${rc})")
endif()

if(errors)
  message(FATAL_ERROR "package ${DEB}:${errors}")
endif()
message(STATUS "package ${DEB} has the expected entries and fields")
