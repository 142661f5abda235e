# The pilot's kill-streak run end to end (cmake -P): a copy of the data folder whose abilities unlock
# at 1, 2 and 3 kills, an offline match under --autoplay, and the log checked for each ability's
# notice and for the match ending the run by itself.
#   -DVANTOR=<vantor> -DDATA=<data folder> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(WRITE "${WORK}/data/KillStreakData.json" [=[
{
  "killStreaksAbilities": [
    {"AbilityName": "UAV", "abilityID": 0, "KillsRequired": 1, "WorkingTime": 20, "CanBeInterrupted": false,
     "syncExecuter": true, "Icon": "ability_uav", "abilityExecuter": "UAV Executer"},
    {"AbilityName": "Helicopter", "abilityID": 2, "KillsRequired": 2, "WorkingTime": 40, "CanBeInterrupted": false,
     "syncExecuter": true, "Icon": "ability_helicopter", "abilityExecuter": "Helicopter Support Executer"},
    {"AbilityName": "Missile Gust", "abilityID": 1, "KillsRequired": 3, "WorkingTime": 5, "CanBeInterrupted": true,
     "syncExecuter": false, "Icon": "ability_missile", "abilityExecuter": "Missile Gust Executer"}
  ],
  "overrideUnlockNotifier": false,
  "abilityUnlockNotifierTime": 3.5,
  "NotAllowedGameMode": [10, 11]
}
]=])
execute_process(
  COMMAND "${VANTOR}" --offline-match --autoplay --match-time 240 --seconds 600 --data "${WORK}/data"
          --profile "${WORK}/profile"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
file(WRITE "${WORK}/run.log" "${out}${err}")
set(missing "")
foreach(line "FRIENDLY AUV IN AIR" "FRIENDLY HELICOPTER SUPPORT IN COMING" "FRIENDLY AIRSTREAK INCOMING"
             "Autoplay: strike at" "Match over:")
  string(FIND "${out}${err}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND missing "${line}")
  endif()
endforeach()
# The match, not the cap of --seconds, ends the run.
string(FIND "${out}${err}" "vantor: 36000 frames" capped)
if(NOT code EQUAL 0 OR missing OR NOT capped EQUAL -1)
  message(FATAL_ERROR "autoplay run (exit ${code}) misses: ${missing}; its log is ${WORK}/run.log")
endif()
message(STATUS "autoplay run: every ability went off and the match ended the run (log ${WORK}/run.log)")
