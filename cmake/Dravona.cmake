# Build helpers shared by every subsystem.
#
# Model libraries never link Qt: the layer rule of the house is enforced here by
# giving each subsystem one target with explicit dependencies.

# dravona_model_library(<subsystem> [DEPENDS <targets>...] [EXCLUDE <regex>])
# Sources are the .cpp files directly in src/<subsystem>/ (ui/ and other
# sub-folders are not part of the model).
function(dravona_model_library subsystem)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(target dravona_${subsystem})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} Threads::Threads)
  endif()
  set_target_properties(${target} PROPERTIES DRAVONA_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# dravona_window_library(<subsystem> [DEPENDS <targets>...])
# The Qt windows of src/<subsystem>/ui/ as dravona_<subsystem>_ui. DEPENDS
# names what the windows use: their own model, the models below it, the shared
# widgets, the windows of another subsystem they open.
function(dravona_window_library subsystem)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/src/${subsystem}/ui)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(target dravona_${subsystem}_ui)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${target} PROPERTIES AUTOMOC ON DRAVONA_FOLDERS ${folder})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} dravona_platform_qt Qt6::Widgets)
endfunction()

# dravona_check_layers(<targets>...)
# Every build checks, before it compiles a library, that the headers its
# sources include belong to it or to a dravona_* library it links (the
# folders named by the target's DRAVONA_FOLDERS property are read; see
# CheckLayers.cmake). Called once every target exists.
function(dravona_check_layers)
  foreach(target IN LISTS ARGN)
    set(reach ${target})
    set(todo ${target})
    while(todo)
      list(POP_FRONT todo next)
      get_target_property(type ${next} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${next} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(links ${next} LINK_LIBRARIES)
      endif()
      foreach(link IN LISTS links)
        if(link MATCHES "^dravona_" AND TARGET ${link} AND NOT link IN_LIST reach)
          list(APPEND reach ${link})
          list(APPEND todo ${link})
        endif()
      endforeach()
    endwhile()
    get_target_property(folders ${target} DRAVONA_FOLDERS)
    set(files "")
    foreach(folder IN LISTS folders)
      file(GLOB found CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
      list(APPEND files ${found})
    endforeach()
    set(dir ${PROJECT_BINARY_DIR}/layers)
    file(GENERATE OUTPUT ${dir}/${target}.cmake CONTENT
      "set(target ${target})\nset(reach \"${reach}\")\nset(files \"${files}\")\nset(stamp ${dir}/${target}.stamp)\n")
    add_custom_command(OUTPUT ${dir}/${target}.stamp
      COMMAND ${CMAKE_COMMAND} -DLAYERS_FILE=${dir}/${target}.cmake -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      DEPENDS ${files} ${dir}/${target}.cmake ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      COMMENT "Checking the includes of ${target}"
      VERBATIM)
    add_custom_target(${target}_layers ALL DEPENDS ${dir}/${target}.stamp)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${target} ${target}_layers)
    endif()
  endforeach()
endfunction()

# dravona_test_headers(<target> plain|qt)
# GoogleTest and the standard headers every test includes, with Qt's for the
# window tests, parsed once per build rather than once per test file: each
# kind is precompiled by a small library of its own, whose flags the tests of
# that kind share (a test of another flag set would fail the build on
# -Winvalid-pch, so a mismatch cannot pass unnoticed).
# Only in unoptimised builds (the sanitizer build of make test): with a
# precompiled header, GCC 12 at -O2 reports std::string copies inlined from
# its own headers as out of bounds (-Warray-bounds), which it does not when
# the same headers are read as text. -DDRAVONA_PCH=OFF turns it off
# everywhere, which also shows a test file that forgot an include.
option(DRAVONA_PCH "Precompile the headers the tests share (unoptimised builds)" ON)
set(dravona_test_headers_plain <gtest/gtest.h> <algorithm> <atomic> <chrono> <cmath> <cstdio> <cstdlib>
  <cstring> <filesystem> <fstream> <functional> <memory> <sstream> <string> <thread> <vector>)
set(dravona_test_headers_qt ${dravona_test_headers_plain} <QAction> <QApplication> <QImage> <QLineEdit>
  <QTimer> <QWidget>)
function(dravona_test_headers target kind)
  if(NOT DRAVONA_PCH OR NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  set(host dravona_test_pch_${kind})
  if(NOT TARGET ${host})
    file(WRITE ${PROJECT_BINARY_DIR}/generated/${host}.cpp "// Only carries the precompiled headers.\n")
    add_library(${host} STATIC ${PROJECT_BINARY_DIR}/generated/${host}.cpp)
    target_link_libraries(${host} PRIVATE dravona_test_support dravona_models GTest::gtest GTest::gmock)
    if(kind STREQUAL "qt")
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    endif()
    target_precompile_headers(${host} PRIVATE ${dravona_test_headers_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# dravona_test_folder(<name> DIR <folder> [LIBS <targets>...])
# *Test.cpp files of a tests/ folder become one binary labelled "unit",
# *ITest.cpp files one labelled "integration", *GuiTest.cpp one labelled "gui"
# (they make their QApplication on the offscreen platform), *E2eTest.cpp one
# labelled "e2e".
function(dravona_test_folder name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(unit "")
  set(integration "")
  set(gui "")
  set(e2e "")
  foreach(f IN LISTS all)
    get_filename_component(base ${f} NAME_WE)
    if(base MATCHES "GuiTest$")
      list(APPEND gui ${f})
    elseif(base MATCHES "E2eTest$")
      list(APPEND e2e ${f})
    elseif(base MATCHES "ITest$")
      list(APPEND integration ${f})
    elseif(base MATCHES "Test$")
      list(APPEND unit ${f})
    endif()
  endforeach()
  foreach(label unit integration gui e2e)
    if(${label})
      set(exe test_${name}_${label})
      add_executable(${exe} ${${label}})
      target_link_libraries(${exe} PRIVATE ${ARG_LIBS} dravona_test_support dravona_models
        GTest::gtest GTest::gmock GTest::gtest_main)
      # Fixtures committed beside the tests.
      target_compile_definitions(${exe} PRIVATE DRAVONA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      # In the optimised build the tests' own code carries line tables only
      # (a failure's backtrace still names file and line; the code under test
      # keeps its full debug information): a quarter less compile time for
      # the bulk of that build. The Debug build keeps all of it for gdb.
      target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
      if(label STREQUAL "gui" OR label STREQUAL "e2e")
        target_link_libraries(${exe} PRIVATE dravona_program)
        dravona_test_headers(${exe} qt)
      else()
        dravona_test_headers(${exe} plain)
      endif()
      if(NOT label STREQUAL "unit")
        # Integration and end-to-end tests may run the program itself.
        target_compile_definitions(${exe} PRIVATE DRAVONA_BINARY="$<TARGET_FILE:dravona>")
        add_dependencies(${exe} dravona)
      endif()
      # One variable only: a list here would be split into property names.
      gtest_discover_tests(${exe}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label} ENVIRONMENT "DRAVONA_NMEA_DIR=${PROJECT_SOURCE_DIR}/../shared/nmea" TIMEOUT 300)
    endif()
  endforeach()
endfunction()
