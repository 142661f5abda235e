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
# game and engine code never include the service stand-ins
tree(server-include ${base} src/foundation/Uses.cpp "#include \"server/accounts/AccountServer.h\"")
expect(server-include fails)
tree(server-include-relative ${base} src/platform/web/Uses.cpp "#include \"../../../server/accounts/AccountServer.h\""
     server/accounts/AccountServer.h "#pragma once")
expect(server-include-relative fails)
