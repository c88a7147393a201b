# The same tests on the game compiled to WebAssembly: with KARVELO_WEB_DIR set to a web
# build's static folder (build/web, made by `cmake --preset web && cmake --build --preset web`),
# the native test run also runs that folder's Node tools (karvelo-run.js, karvelo-bot.js, ...)
# as tests named web.<name>, labelled `web`. tools/test sets it.
set(KARVELO_WEB_DIR "" CACHE PATH "A web build's static folder whose Node tools the tests also run (empty: none)")
if(KARVELO_WEB_DIR)
  find_program(KARVELO_NODE node)
  if(NOT KARVELO_NODE)
    message(FATAL_ERROR "KARVELO_WEB_DIR is set but node was not found: apt-get install nodejs")
  endif()
  if(NOT EXISTS ${KARVELO_WEB_DIR}/karvelo-run.js)
    message(WARNING "KARVELO_WEB_DIR: no karvelo-run.js in ${KARVELO_WEB_DIR} yet; the web tests fail until the web build has run")
  endif()
endif()

# karvelo_add_web_test(NAME TOOL ARGS...): web.NAME runs TOOL.js of KARVELO_WEB_DIR under Node
# with ARGS, as the native test runs TOOL. Nothing without KARVELO_WEB_DIR.
function(karvelo_add_web_test name tool)
  if(NOT KARVELO_WEB_DIR)
    return()
  endif()
  # Node 20 would fetch the .wasm as a URL without --no-experimental-fetch
  add_test(NAME web.${name} COMMAND ${KARVELO_NODE} --no-experimental-fetch ${KARVELO_WEB_DIR}/${tool}.js ${ARGN})
  set_tests_properties(web.${name} PROPERTIES LABELS web)
endfunction()
