# Run at build time (cmake -P) by dravona_check_layers: fails when a source of
# a library includes a header of a library it does not link, directly or
# through what it links. The folder an include names gives its library.
#
# LAYERS_FILE sets: target (the library), reach (it and every dravona_*
# library it links), files (its sources and headers), stamp (touched on success).
cmake_minimum_required(VERSION 3.25)
include(${LAYERS_FILE})
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
    if(path MATCHES "^platform/qt/")
      set(owner dravona_platform_qt)
    elseif(path MATCHES "^platform/")
      set(owner dravona_platform)
    elseif(path MATCHES "^app/")
      set(owner dravona_program)
    elseif(path MATCHES "^([^/]+)/ui/")
      set(owner dravona_${CMAKE_MATCH_1}_ui)
    elseif(path MATCHES "^([^/]+)/")
      set(owner dravona_${CMAKE_MATCH_1})
    endif()
    if(NOT owner IN_LIST reach)
      list(APPEND faults "  ${file}: \"${path}\" belongs to ${owner}, which ${target} does not link")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "An include runs outside what ${target} links:\n${text}\n"
    "Link the library in src/CMakeLists.txt when the dependency is meant, "
    "or move the code to the layer it belongs to.")
endif()
file(TOUCH ${stamp})
