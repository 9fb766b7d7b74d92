# Installs the build into a fresh staging prefix and checks that the program,
# its desktop entry, metainfo and icons land where desktops look for them and
# refer to each other by the same names.
# Arguments: BUILD_DIR, STAGE_DIR, APP_ID, ICON_SIZES (space-separated),
# WINDOW_MODULE (the window's module, relative to the prefix).

file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE_DIR}"
                RESULT_VARIABLE rc OUTPUT_QUIET TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(errors "")
set(desktop_file "${STAGE_DIR}/share/applications/${APP_ID}.desktop")
set(metainfo_file "${STAGE_DIR}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(path IN ITEMS "${STAGE_DIR}/bin/MabrinCalc" "${STAGE_DIR}/${WINDOW_MODULE}" "${desktop_file}" "${metainfo_file}"
                      "${STAGE_DIR}/share/icons/hicolor/scalable/apps/${APP_ID}.svg")
  if(NOT EXISTS "${path}")
    string(APPEND errors "\n  missing ${path}")
  endif()
endforeach()

# Each PNG must be a PNG of the size its folder names, so that no size is
# installed in another size's place.
separate_arguments(ICON_SIZES)
foreach(size IN LISTS ICON_SIZES)
  set(png "${STAGE_DIR}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${png}")
    string(APPEND errors "\n  missing ${png}")
    continue()
  endif()
  file(READ "${png}" header OFFSET 0 LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND errors "\n  ${png} is not a ${size}x${size} PNG (${width}x${height})")
  endif()
endforeach()

# The launcher must start the installed program with the files chosen and
# show the installed icon;
# the software centre entry must name this desktop entry.
if(EXISTS "${desktop_file}")
  file(STRINGS "${desktop_file}" exec_line REGEX "^Exec=")
  file(STRINGS "${desktop_file}" icon_line REGEX "^Icon=")
  if(NOT exec_line STREQUAL "Exec=MabrinCalc %F")
    string(APPEND errors "\n  desktop entry has '${exec_line}', not Exec=MabrinCalc %F")
  endif()
  if(NOT icon_line STREQUAL "Icon=${APP_ID}")
    string(APPEND errors "\n  desktop entry has '${icon_line}', not Icon=${APP_ID}")
  endif()
endif()
if(EXISTS "${metainfo_file}")
  file(READ "${metainfo_file}" metainfo)
  string(FIND "${metainfo}" "<id>${APP_ID}</id>" id_at)
  string(FIND "${metainfo}" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" launchable_at)
  if(id_at EQUAL -1)
    string(APPEND errors "\n  metainfo id is not ${APP_ID}")
  endif()
  if(launchable_at EQUAL -1)
    string(APPEND errors "\n  metainfo does not launch ${APP_ID}.desktop")
  endif()
endif()

if(errors)
  message(FATAL_ERROR "install layout under ${STAGE_DIR}:${errors}")
endif()
message(STATUS "install layout under ${STAGE_DIR} is complete")
