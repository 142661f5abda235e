# The game folders' direction, part of CheckLayering.cmake (included by it; uses SOURCE_DIR and
# adds to faults). Each game folder includes its own headers and those of the folders it uses,
# and of everything those use in turn:
#   foundation -> platform
#   player -> foundation;  weapons -> player;  match -> player, weapons
#   hud (match/hud) -> match, player, weapons;  modes -> match, player, weapons
#   vehicles -> player, weapons, match
#   accounts, progression, community, web3 -> foundation and what each one's CMakeLists.txt declares
#   content -> everything (apps/ and tests/ are not checked)
# The upward includes of today are listed in cmake/UpwardIncludes.txt, one "file: include" a line
# (both relative to src/, the include as it resolves); an include that is neither allowed nor
# listed is a fault, and so is a listed include the tree no longer has.
set(game_uses_foundation platform)
set(game_uses_player foundation)
set(game_uses_weapons player)
set(game_uses_match player weapons)
set(game_uses_hud match player weapons)
set(game_uses_modes match player weapons)
set(game_uses_vehicles player weapons match)
# The service folders build on foundation and on what their CMakeLists.txt declares with
# vantor_game_folder(NAME USES folder...) (see cmake/Vantor.cmake).
foreach(folder IN ITEMS accounts progression community web3)
  set(game_uses_${folder} foundation)
  set(list "${SOURCE_DIR}/src/${folder}/CMakeLists.txt")
  if(EXISTS "${list}")
    file(READ "${list}" text)
    if(text MATCHES "vantor_game_folder\\([ \t\r\n]*${folder}[ \t\r\n]+USES([^)]*)\\)")
      string(REGEX MATCHALL "[a-z0-9_]+" declared "${CMAKE_MATCH_1}")
      list(APPEND game_uses_${folder} ${declared})
    endif()
  endif()
endforeach()
set(game_uses_content foundation player weapons match hud modes vehicles accounts progression
    community web3)
set(game_checked_folders foundation player weapons match hud modes vehicles accounts progression
    community web3 content)

# Every folder a game folder may include, its own and platform included.
foreach(folder IN LISTS game_checked_folders)
  set(reach "${folder}")
  set(todo ${game_uses_${folder}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST reach)
      list(APPEND reach "${next}")
      list(APPEND todo ${game_uses_${next}})
    endif()
  endwhile()
  set(game_reach_${folder} "${reach}")
endforeach()

# The game folder of a path relative to src/ ("match/hud/..." is hud), or empty.
function(game_folder_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top STREQUAL "match" AND path MATCHES "^match/hud/")
    set(top "hud")
  endif()
  if(NOT top IN_LIST game_checked_folders AND NOT top STREQUAL "platform")
    set(top "")
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

set(game_src "${SOURCE_DIR}/src")
set(game_globs)
foreach(folder IN ITEMS foundation player weapons match modes vehicles accounts progression community
        web3 content)
  foreach(ext IN ITEMS h hpp inl cpp cc c)
    list(APPEND game_globs "${game_src}/${folder}/*.${ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE game_files RELATIVE "${game_src}" ${game_globs})
list(SORT game_files)

set(upward_found)
foreach(file IN LISTS game_files)
  game_folder_of("${file}" own)
  includes_of("${game_src}/${file}" pairs)
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "^[^|]*\\|" "" under_src "${pair}")
    game_folder_of("${under_src}" theirs)
    if(theirs STREQUAL "" OR theirs IN_LIST game_reach_${own})
      continue()
    endif()
    list(APPEND upward_found "${file}: ${under_src}")
  endforeach()
endforeach()
list(LENGTH game_files game_checked)
list(REMOVE_DUPLICATES upward_found)
list(SORT upward_found)

set(upward_list_file "${SOURCE_DIR}/cmake/UpwardIncludes.txt")
if(WRITE_UPWARD)
  get_filename_component(target "${WRITE_UPWARD}" ABSOLUTE BASE_DIR "${SOURCE_DIR}")
  string(JOIN "\n" body ${upward_found})
  file(WRITE "${target}"
       "# Upward includes between the game folders that are still there (see cmake/GameFolders.cmake).\n"
       "# This list only shrinks. Regenerate it with\n"
       "#   cmake -DSOURCE_DIR=. -DWRITE_UPWARD=cmake/UpwardIncludes.txt -P cmake/CheckLayering.cmake\n"
       "${body}\n")
  list(LENGTH upward_found n)
  message("layering: ${n} upward includes written to ${target}")
endif()

set(upward_listed)
if(EXISTS "${upward_list_file}")
  file(STRINGS "${upward_list_file}" upward_listed REGEX "^[^#].*: ")
endif()
if(NOT WRITE_UPWARD)
  foreach(entry IN LISTS upward_found)
    if(NOT entry IN_LIST upward_listed)
      string(REGEX REPLACE "^([^:]+): (.*)$" "\\1" from "${entry}")
      string(REGEX REPLACE "^([^:]+): (.*)$" "\\2" to "${entry}")
      game_folder_of("${from}" own)
      game_folder_of("${to}" theirs)
      message("layering: src/${from} (${own}) includes ${to} of ${theirs}, which ${own} may not use")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
  foreach(entry IN LISTS upward_listed)
    if(NOT entry IN_LIST upward_found)
      message("layering: cmake/UpwardIncludes.txt lists \"${entry}\", which the tree no longer has: "
              "remove the line")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endif()
list(LENGTH upward_listed upward_listed)

# Counts by direction, for whoever shrinks the list.
if(SUMMARY)
  set(pairs)
  foreach(entry IN LISTS upward_found)
    string(REGEX REPLACE "^([^:]+): (.*)$" "\\1" from "${entry}")
    string(REGEX REPLACE "^([^:]+): (.*)$" "\\2" to "${entry}")
    game_folder_of("${from}" own)
    game_folder_of("${to}" theirs)
    list(APPEND pairs "${own} -> ${theirs}")
  endforeach()
  set(seen)
  foreach(pair IN LISTS pairs)
    if(pair IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${pair}")
    set(rest ${pairs})
    list(FILTER rest INCLUDE REGEX "^${pair}$")
    list(LENGTH rest n)
    message("layering: ${pair}: ${n}")
  endforeach()
endif()
