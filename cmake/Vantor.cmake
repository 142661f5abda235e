# Build helpers shared by every area.

add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra)
if(VANTOR_WERROR)
  target_compile_options(vantor_warnings INTERFACE -Werror)
endif()

# vantor_library(NAME [DEPS public...] [PRIVATE_DEPS private...] [SOURCES extra...])
# Builds every .cpp below the calling folder into a static library whose
# headers are included as "platform/<area>/X.h" (or "<subsystem>/X.h").
function(vantor_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs AND NOT A_SOURCES)
    # Header-only (or not yet written) area.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} vantor_warnings)
endfunction()

# vantor_test(NAME DEPS libs... [LABELS l...] [TIMEOUT s]): one GoogleTest executable from every .cpp
# below the calling folder, registered with CTest test by test. Labels (ctest -L): "unit" for pure
# logic, "scenario" for suites that run clients, scenes or the test harness (they link vantor_content
# or vantor_platform_testing), unless LABELS names them; "sanitizer-slow" as well for suites that need
# a TIMEOUT of 300 s or more. Runner and server tests carry "process", tests on a display "window".
function(vantor_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "DEPS;SOURCES;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${srcs} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main vantor_warnings Threads::Threads)
  target_compile_definitions(${name} PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Shared game fixtures: #include "support/MatchScenario.h" from any test folder.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if(NOT A_LABELS)
    if("vantor_content" IN_LIST A_DEPS OR "vantor_platform_testing" IN_LIST A_DEPS)
      set(A_LABELS scenario)
    else()
      set(A_LABELS unit)
    endif()
  endif()
  if(A_TIMEOUT GREATER_EQUAL 300)
    list(APPEND A_LABELS sanitizer-slow)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${A_TIMEOUT})
  # List-valued properties (labels, environment) go on the discovered tests after discovery: the
  # discovery's own PROPERTIES would split them into separate words.
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${A_LABELS}\"\n"
    "    ENVIRONMENT \"VANTOR_DATA_DIR=${PROJECT_SOURCE_DIR}/data;VANTOR_PROFILE_DIR=${CMAKE_CURRENT_BINARY_DIR}/profile\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# vantor_bench(NAME DEPS libs...): one Google Benchmark executable; built, never run by the tests.
function(vantor_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${srcs} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark_main vantor_warnings Threads::Threads)
endfunction()

# vantor_game_folder(NAME USES folders...): the game folders a service folder (accounts,
# progression, community, web3) builds on besides foundation. Its sources are part of vantor_game;
# the call only declares the direction, which the layering test reads (cmake/GameFolders.cmake).
function(vantor_game_folder name)
  cmake_parse_arguments(A "" "" "USES" ${ARGN})
  set(known foundation player weapons match hud modes vehicles accounts progression community web3)
  foreach(used IN LISTS A_USES)
    if(NOT used IN_LIST known)
      message(FATAL_ERROR "vantor_game_folder(${name}): no game folder '${used}'")
    endif()
  endforeach()
endfunction()
