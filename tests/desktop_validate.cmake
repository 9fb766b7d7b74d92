# Validates the staged desktop entry and AppStream metainfo with the
# freedesktop tools; reports a skip when a tool is not installed.
# Arguments: STAGE_DIR, APP_ID.

set(desktop_file "${STAGE_DIR}/share/applications/${APP_ID}.desktop")
set(metainfo_file "${STAGE_DIR}/share/metainfo/${APP_ID}.metainfo.xml")
set(missing_tools "")
set(failed FALSE)

function(run_validator tool)
  find_program(tool_path "${tool}" NO_CACHE)
  if(NOT tool_path)
    set(missing_tools "${missing_tools} ${tool}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${tool_path}" ${ARGN} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
  list(JOIN ARGN " " arguments)
  message("${tool} ${arguments}: exit ${rc}\n${out}")
  if(NOT rc EQUAL 0)
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()

run_validator(desktop-file-validate "${desktop_file}")
run_validator(appstreamcli validate --no-net "${metainfo_file}")

if(failed)
  message(FATAL_ERROR "validation failed")
endif()
if(missing_tools)
  message("SKIPPED: not installed:${missing_tools}")
endif()
