# Runs karvelo-run on SCRIPT; passes when it exits with CODE and its error output holds PATTERN.
# With NODE, RUNNER is the web build's karvelo-run.js, run by that Node.
set(command ${RUNNER})
if(NODE)
  set(command ${NODE} --no-experimental-fetch ${RUNNER})
endif()
execute_process(COMMAND ${command} ${SCRIPT} RESULT_VARIABLE got ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT got EQUAL CODE)
  message(FATAL_ERROR "karvelo-run ${SCRIPT} exited ${got}, expected ${CODE}\n${out}\n${err}")
endif()
string(FIND "${err}" "${PATTERN}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "karvelo-run ${SCRIPT}: error output lacks \"${PATTERN}\":\n${err}")
endif()
