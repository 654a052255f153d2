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
      if(label STREQUAL "gui" OR label STREQUAL "e2e")
        target_link_libraries(${exe} PRIVATE dravona_program)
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
