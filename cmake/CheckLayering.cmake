# The engine layer's walls, checked over the source tree (run with cmake -P):
#   cmake -DSOURCE_DIR=<checkout> -P cmake/CheckLayering.cmake
# Fails when
# - a file under src/platform includes game code (a subsystem folder or content/), or
# - a file of one engine library includes a header of another engine library that its
#   CMakeLists.txt does not name among its dependencies (DEPS or PRIVATE_DEPS).
# An engine library is a folder under src/platform whose CMakeLists.txt calls vantor_library; its
# files are those below it that no deeper library folder holds (web/testing is its own library).
# - a file of a game folder includes a header of a folder it may not use (see "The game folders'
#   direction" below) and cmake/UpwardIncludes.txt does not list that include, or
# - cmake/UpwardIncludes.txt lists an include the tree no longer has (the list only shrinks).
# The current upward includes, written in the list's own form (regenerates the list exactly):
#   cmake -DSOURCE_DIR=. -DWRITE_UPWARD=cmake/UpwardIncludes.txt -P cmake/CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P CheckLayering.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(platform "${SOURCE_DIR}/src/platform")
if(NOT IS_DIRECTORY "${platform}")
  message(FATAL_ERROR "no engine layer at ${platform}")
endif()
set(game_folders foundation player weapons match modes vehicles accounts progression community web3 content)

# Libraries: folder (relative to src/platform) -> target name and declared engine dependencies.
file(GLOB_RECURSE lists RELATIVE "${platform}" "${platform}/*/CMakeLists.txt")
set(units)
foreach(list IN LISTS lists)
  get_filename_component(unit "${list}" DIRECTORY)
  file(READ "${platform}/${list}" text)
  string(REGEX MATCH "vantor_library\\([ \t\r\n]*(vantor_platform_[a-z0-9_]+)" call "${text}")
  if(NOT call)
    continue()
  endif()
  set(target "${CMAKE_MATCH_1}")
  list(APPEND units "${unit}")
  set(target_of_${target} "${unit}")
  string(REGEX MATCHALL "vantor_platform_[a-z0-9_]+" named "${text}")
  list(REMOVE_ITEM named "${target}")
  list(REMOVE_DUPLICATES named)
  set(deps_of_${unit} "${named}")
endforeach()
# The deepest library folder holding a path (relative to src/platform), or empty.
function(unit_of path out)
  set(best "")
  foreach(unit IN LISTS units)
    string(LENGTH "${unit}" n)
    string(SUBSTRING "${path}/" 0 ${n} head)
    string(LENGTH "${best}" b)
    if(head STREQUAL "${unit}" AND "${path}/" MATCHES "^${unit}/" AND n GREATER b)
      set(best "${unit}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The includes of a file as they land below src/: as written from src/, or relative to the
# including file; `out` holds "written|landing" pairs.
function(includes_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  set(found)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" inc "${line}")
    set(under_src "${inc}")
    if(EXISTS "${dir}/${inc}")
      get_filename_component(abs "${dir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH under_src "${SOURCE_DIR}/src" "${abs}")
    endif()
    list(APPEND found "${inc}|${under_src}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults 0)
file(GLOB_RECURSE files RELATIVE "${platform}" "${platform}/*.h" "${platform}/*.hpp" "${platform}/*.inl"
     "${platform}/*.cpp" "${platform}/*.cc" "${platform}/*.c")
foreach(file IN LISTS files)
  unit_of("${file}" own)
  includes_of("${platform}/${file}" pairs)
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\1" inc "${pair}")
    string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\2" under_src "${pair}")
    string(REGEX MATCH "^[^/]+" top "${under_src}")
    if(top IN_LIST game_folders)
      message("layering: src/platform/${file} includes game code: ${inc}")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    if(NOT top STREQUAL "platform" OR own STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "^platform/" "" in_platform "${under_src}")
    unit_of("${in_platform}" theirs)
    if(theirs STREQUAL "" OR theirs STREQUAL own)
      continue()
    endif()
    string(REPLACE "/" "_" theirs_target "vantor_platform_${theirs}")
    if(NOT theirs_target IN_LIST deps_of_${own})
      message("layering: src/platform/${file} (${own}) includes ${inc} of ${theirs}, "
              "which src/platform/${own}/CMakeLists.txt does not name as a dependency")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

# Nothing under src/ (engine or game) includes the service stand-ins under server/.
file(GLOB_RECURSE src_files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hpp"
     "${SOURCE_DIR}/src/*.inl" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.cc" "${SOURCE_DIR}/src/*.c")
foreach(file IN LISTS src_files)
  get_filename_component(dir "${SOURCE_DIR}/src/${file}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/src/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" inc "${line}")
    set(from_root "${inc}")
    if(EXISTS "${dir}/${inc}")
      get_filename_component(abs "${dir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH from_root "${SOURCE_DIR}" "${abs}")
    endif()
    if(from_root MATCHES "^server/")
      message("layering: src/${file} includes the server code ${inc}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
include("${CMAKE_CURRENT_LIST_DIR}/GameFolders.cmake")
if(faults GREATER 0)
  message(FATAL_ERROR "layering: ${faults} include(s) cross a wall (${checked} engine and ${game_checked} game files checked)")
endif()
message("layering: ${checked} files of the engine layer keep to their walls")
message("layering: ${game_checked} files of the game folders keep their direction "
        "(${upward_listed} upward includes listed in cmake/UpwardIncludes.txt)")
