# An autopilot run of the classic arena and what it leaves behind: the report's "SessionsCount" is
# twice its rounds (each finished round counts itself and its level-finish report counts once more),
# and analytics.jsonl in the data directory is one JSON object per line with one "level_finish" per
# round. Arguments: ZUMBLY (the program), DATA_DIR (emptied first), SECONDS, SEED.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${ZUMBLY}" --headless --arena classic --autoplay --seconds ${SECONDS} --seed ${SEED} --report json
          --data-dir "${DATA_DIR}"
  OUTPUT_VARIABLE report RESULT_VARIABLE exit_code ERROR_VARIABLE errors)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "zumbly exited with ${exit_code}:\n${errors}")
endif()
string(JSON rounds LENGTH "${report}" rounds)
if(rounds LESS 1)
  message(FATAL_ERROR "the autopilot finished no round in ${SECONDS} s")
endif()
string(JSON sessions ERROR_VARIABLE missing GET "${report}" settings SessionsCount)
if(missing)
  message(FATAL_ERROR "the report has no SessionsCount: ${missing}")
endif()
math(EXPR expected "2 * ${rounds}")
if(NOT sessions EQUAL expected)
  message(FATAL_ERROR "SessionsCount is ${sessions} after ${rounds} rounds; expected ${expected}")
endif()

set(file "${DATA_DIR}/analytics.jsonl")
if(NOT EXISTS "${file}")
  message(FATAL_ERROR "no ${file}")
endif()
file(STRINGS "${file}" lines)
set(finishes 0)
foreach(line IN LISTS lines)
  string(JSON name ERROR_VARIABLE bad GET "${line}" name)
  if(bad)
    message(FATAL_ERROR "not a JSON event: ${line} (${bad})")
  endif()
  if(name STREQUAL "level_finish")
    math(EXPR finishes "${finishes} + 1")
  endif()
endforeach()
if(NOT finishes EQUAL rounds)
  message(FATAL_ERROR "analytics.jsonl holds ${finishes} level_finish events for ${rounds} rounds")
endif()
message(STATUS "${rounds} rounds, SessionsCount ${sessions}, ${finishes} level_finish events")
