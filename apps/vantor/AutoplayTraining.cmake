# The training ground's round end to end (cmake -P): a copy of the data folder whose targets are complete
# at speed 6 (two takedowns each), `vantor --training --autoplay`, and the log checked for the round
# ending the run by itself with every target complete.
#   -DVANTOR=<vantor> -DDATA=<data folder> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(WRITE "${WORK}/data/Target Value.json" [=[
{"initialSpeed": 2, "maxSpeed": 6, "speedIncreaseRate": 2, "targetHeath": 100, "targetRespawnSeconds": 2,
 "enableScore": true, "increaseSpeedOnHit": true}
]=])
execute_process(
  COMMAND "${VANTOR}" --training --autoplay --data "${WORK}/data" --profile "${WORK}/profile"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
file(WRITE "${WORK}/run.log" "${out}${err}")
set(missing "")
foreach(line "Round Finish (GameModeLogic)" "Training: every target is complete" "Training: the round has ended"
             "Training: takedowns 6, score 30, targets complete 3/3")
  string(FIND "${out}${err}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND missing "${line}")
  endif()
endforeach()
# The round, not the run's cap, ends the run.
string(FIND "${out}${err}" "time cap is reached" capped)
if(NOT code EQUAL 0 OR missing OR NOT capped EQUAL -1)
  message(FATAL_ERROR "training run (exit ${code}) misses: ${missing}; its log is ${WORK}/run.log")
endif()
message(STATUS "training run: every target complete and the round ended the run (log ${WORK}/run.log)")
