# The layering check catches what it must: small scratch trees, each with one planted include,
# are refused, and the same tree without it passes. Run with cmake -P, given CHECK and SCRATCH.
cmake_minimum_required(VERSION 3.25)

function(tree name)  # tree(name file text file text ...) writes a scratch checkout
  set(root "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} path)
    list(GET args ${j} text)
    file(WRITE "${root}/${path}" "${text}\n")
  endforeach()
endfunction()

function(expect name outcome)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH}/${name} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(outcome STREQUAL "passes" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: refused, expected to pass:\n${out}")
  elseif(outcome STREQUAL "fails" AND rc EQUAL 0)
    message(FATAL_ERROR "${name}: passed, expected a refusal:\n${out}")
  endif()
  message("${name}: ${outcome} as expected")
endfunction()

set(base
  src/platform/math/CMakeLists.txt "vantor_library(vantor_platform_math)"
  src/platform/math/Vec.h "#pragma once"
  src/platform/core/CMakeLists.txt "vantor_library(vantor_platform_core DEPS vantor_platform_math)"
  src/platform/core/Object.h "#pragma once\n#include \"platform/math/Vec.h\"\n#include <vector>"
  src/platform/web/CMakeLists.txt "vantor_library(vantor_platform_web PRIVATE_DEPS vantor_platform_core)\nadd_subdirectory(testing)"
  src/platform/web/Client.cpp "#include \"platform/core/Object.h\"\n#include \"detail/Pool.h\""
  src/platform/web/detail/Pool.h "#pragma once"
  src/platform/web/testing/CMakeLists.txt "vantor_library(vantor_platform_web_testing DEPS vantor_platform_web)"
  src/platform/web/testing/Server.h "#pragma once\n#include \"platform/web/detail/Pool.h\""
  src/foundation/Game.h "#pragma once")

tree(clean ${base})
expect(clean passes)
tree(game-include ${base} src/platform/core/Hook.cpp "#include \"foundation/Game.h\"")
expect(game-include fails)
tree(game-include-relative ${base} src/platform/core/Hook.cpp "#  include \"../../foundation/Game.h\"")
expect(game-include-relative fails)
tree(content-include ${base} src/platform/web/Scene.h "#include <content/Scenes.h>")
expect(content-include fails)
# math names no dependency on core
tree(undeclared-area ${base} src/platform/math/Bad.cpp "#include \"platform/core/Object.h\"")
expect(undeclared-area fails)
# web names core only privately, which is still named; web/testing names web only, not core
tree(undeclared-for-sublibrary ${base} src/platform/web/testing/Bad.cpp "#include \"platform/core/Object.h\"")
expect(undeclared-for-sublibrary fails)

# The game folders keep one direction; today's upward includes are listed and the list only shrinks.
set(game ${base}
  src/player/kx_Player.h "#pragma once\n#include \"foundation/Game.h\"\n#include \"platform/math/Vec.h\""
  src/weapons/kx_Gun.h "#pragma once\n#include \"player/kx_Player.h\""
  src/match/hud/kx_Hud.h "#pragma once\n#include \"weapons/kx_Gun.h\"\n#include \"match/kx_Flow.h\""
  src/match/kx_Flow.h "#pragma once\n#include \"foundation/Game.h\""
  src/content/Scenes.cpp "#include \"match/hud/kx_Hud.h\"")
set(listed "src/player/kx_Old.cpp" "#include \"../weapons/kx_Gun.h\""
  cmake/UpwardIncludes.txt "# listed\nplayer/kx_Old.cpp: weapons/kx_Gun.h")
tree(game-clean ${game})
expect(game-clean passes)
tree(game-hud-from-player ${game} src/player/kx_Aim.cpp "#include \"match/hud/kx_Hud.h\"")
expect(game-hud-from-player fails)
# written relative to match/, the include still lands in the HUD, which match may not use
tree(game-hud-relative ${game} src/match/kx_Round.cpp "#include \"hud/kx_Hud.h\"")
expect(game-hud-relative fails)
tree(game-foundation-up ${game} src/foundation/Game.cpp "#include \"player/kx_Player.h\"")
expect(game-foundation-up fails)
# match may not use the HUD above it
tree(game-match-hud ${game} src/match/kx_Round.cpp "#include \"match/hud/kx_Hud.h\"")
expect(game-match-hud fails)
tree(game-listed ${game} ${listed})
expect(game-listed passes)
# the listed include is gone: its line is stale
tree(game-stale ${game} cmake/UpwardIncludes.txt "player/kx_Old.cpp: weapons/kx_Gun.h")
expect(game-stale fails)
# the list names one include of a file, not the file
tree(game-other-include ${game} ${listed} src/player/kx_Old2.cpp "#include \"match/kx_Flow.h\"")
expect(game-other-include fails)
# the regenerated list is exactly the tree's upward includes: the tree passes with it, and it
# names the one upward include planted
tree(game-regenerate ${game} src/player/kx_Aim.cpp "#include \"match/hud/kx_Hud.h\"")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH}/game-regenerate
                -DWRITE_UPWARD=cmake/UpwardIncludes.txt -P ${CHECK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(STRINGS "${SCRATCH}/game-regenerate/cmake/UpwardIncludes.txt" written REGEX "^[^#]")
if(NOT rc EQUAL 0 OR NOT written STREQUAL "player/kx_Aim.cpp: match/hud/kx_Hud.h")
  message(FATAL_ERROR "game-regenerate: wrote \"${written}\" (exit ${rc})")
endif()
expect(game-regenerate passes)

# A service folder builds on foundation and on what its CMakeLists.txt declares.
set(services ${game}
  src/community/kx_Clan.h "#pragma once\n#include \"foundation/Game.h\""
  src/accounts/kx_User.h "#pragma once\n#include \"community/kx_Clan.h\"")
tree(service-undeclared ${services})
expect(service-undeclared fails)
tree(service-declared ${services} src/accounts/CMakeLists.txt "vantor_game_folder(accounts USES community)")
expect(service-declared passes)
# declaring community for accounts gives it community and foundation, not the match
tree(service-beyond ${services} src/accounts/CMakeLists.txt "vantor_game_folder(accounts USES community)"
     src/accounts/kx_Lobby.cpp "#include \"match/kx_Flow.h\"")
expect(service-beyond fails)
# game and engine code never include the service stand-ins
tree(server-include ${base} src/foundation/Uses.cpp "#include \"server/accounts/AccountServer.h\"")
expect(server-include fails)
tree(server-include-relative ${base} src/platform/web/Uses.cpp "#include \"../../../server/accounts/AccountServer.h\""
     server/accounts/AccountServer.h "#pragma once")
expect(server-include-relative fails)
