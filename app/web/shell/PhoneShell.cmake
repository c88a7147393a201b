# karvelo_phone_shell(TARGET [FILE...]): the phone shell around the browser game TARGET. Adds
# the game's side of the shell (phone_shell.cpp) to TARGET, and after every build of it puts
# the shell's files in KARVELO_WEB_OUTPUT and writes the offline worker sw.js for everything
# the page loads: index.html, TARGET's .js, .wasm and .data, and FILE... (the page's own).
set(KARVELO_PHONE_SHELL_DIR ${CMAKE_CURRENT_LIST_DIR})
function(karvelo_phone_shell target)
  find_program(KARVELO_NODE node REQUIRED)
  set(dir ${KARVELO_PHONE_SHELL_DIR})
  set(out ${KARVELO_WEB_OUTPUT})
  target_sources(${target} PRIVATE ${dir}/phone_shell.cpp)
  set(files index.html ${target}.js ${target}.wasm ${target}.data ${ARGN})
  set(page_files)
  foreach(file IN ITEMS index.html ${ARGN})
    list(APPEND page_files ${out}/${file})
  endforeach()
  set(made sw.js shell.js manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
  list(TRANSFORM made PREPEND ${out}/)
  add_custom_command(
    OUTPUT ${made}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH= ${KARVELO_NODE} ${dir}/finish.mjs ${out} ${files}
    DEPENDS ${target} $<TARGET_FILE:${target}> ${page_files}
            ${dir}/finish.mjs ${dir}/icons.mjs ${dir}/service-worker.js ${dir}/shell.js ${dir}/manifest.webmanifest
    COMMENT "Phone shell: icons, manifest and the offline worker for this build"
    VERBATIM)
  add_custom_target(${target}_phone_shell ALL DEPENDS ${made})
endfunction()
