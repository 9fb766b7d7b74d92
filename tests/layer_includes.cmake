# Every include runs down the layers: a source includes nothing from a folder
# above its own, and the window-free folders include no Qt header at all.
# Run as cmake -DSOURCE_DIR=<project> -P layer_includes.cmake; lists every
# offending line and fails when there is one.

cmake_minimum_required(VERSION 3.22)

# The folders of the layers and each one's rank: a folder may include from
# its own rank and below.
set(layer_folders rtl common core sheet qtcore widgets controls mainwindow app)
set(window_free_folders rtl common core sheet)
set(rank_rtl 0)
set(rank_common 0)
set(rank_core 0)
set(rank_sheet 0)
set(rank_qtcore 1)
set(rank_widgets 2)
set(rank_controls 3)
set(rank_mainwindow 4)
set(rank_app 5)

set(findings "")
foreach(folder IN LISTS layer_folders)
  file(GLOB sources LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    foreach(line IN LISTS includes)
      if(folder IN_LIST window_free_folders AND line MATCHES "include[ \t]*<Q")
        string(APPEND findings "${name}: ${line} (Qt in the window-free core)\n")
      endif()
      if(line MATCHES "include[ \t]*\"([A-Za-z_]+)/")
        set(included ${CMAKE_MATCH_1})
        if(DEFINED rank_${included} AND rank_${included} GREATER rank_${folder})
          string(APPEND findings "${name}: ${line} (${included}/ is above ${folder}/)\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(findings)
  message(FATAL_ERROR "Includes that run up the layers:\n${findings}")
endif()
