# The type-name check refuses a second definition of one name in one namespace and lets through
# what is not one: other namespaces, anonymous namespaces, declarations, nested types defined
# outside their class, and function bodies at the start of a line. Run with cmake -P, given CHECK
# and SCRATCH.
cmake_minimum_required(VERSION 3.25)

function(expect name outcome first second)
  set(root "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/match/radio/Radio.h" "${first}\n")
  file(WRITE "${root}/src/progression/wheel/Prize.h" "${second}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(outcome STREQUAL "passes" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: refused, expected to pass:\n${out}")
  elseif(outcome STREQUAL "fails" AND NOT out MATCHES "Vantor::Wheel is defined more than once")
    message(FATAL_ERROR "${name}: the clash is not named:\n${out}")
  endif()
  message("${name}: ${outcome} as expected")
endfunction()

set(radio "#pragma once\nnamespace engine {\nclass Animator;\n}\n\nnamespace Vantor {\n\nstruct Wheel {\n    int sprite = 0;\n};\n\n}  // namespace Vantor")

expect(same-name-same-namespace fails "${radio}"
       "#pragma once\nnamespace Vantor {\ninline int Count() {\n    return 1;\n}\nstruct Wheel final : Base {\n    int quantity = 0;\n};\n}")
expect(nested-namespace fails "${radio}"
       "#pragma once\nnamespace Vantor {\nnamespace Prizes {\nstruct Other {};\n}  // namespace Prizes\nclass Wheel\n{\n};\n}  // namespace Vantor")
expect(own-namespace passes "${radio}"
       "#pragma once\nnamespace Vantor {\nnamespace SpinWheel {\nstruct Wheel {\n    int quantity = 0;\n};\n}  // namespace SpinWheel\n}  // namespace Vantor")
expect(one-line-namespace passes "${radio}"
       "#pragma once\nnamespace Vantor { struct Wheel; }\nnamespace Prizes {\nstruct Wheel {};\n}")
expect(declarations-and-nested passes "${radio}"
       "#pragma once\nnamespace Vantor {\nstruct Wheel;\nclass Wheel;  // seen elsewhere\nstruct Wheel::Sector {\n    int index = 0;\n};\n}  // namespace Vantor")
expect(anonymous passes "${radio}"
       "#pragma once\nnamespace Vantor {\nnamespace {\nstruct Wheel {};\n}  // namespace\n}  // namespace Vantor")
