# The web build: the game compiled with emscripten (Debian's package: em++ 3.1.6, libc++ 13)
# to WebAssembly. Configured by the `web` preset; included from the top CMakeLists.txt when
# the toolchain is emscripten's.
#
# What differs from the native build:
#   - no SDL/desktop host, no GoogleTest, no fuzz targets, no benchmarks library, no threads:
#     the tests run natively, and the native test run also runs the scenario scripts with the
#     Node runner this tree makes (KARVELO_WEB_DIR, tests/scenarios);
#   - Bullet and SQLite compiled from their Debian source packages (cmake/WebLibraries.cmake);
#   - the toolchain's gaps are handled in platform/std_compat.h; coroutines come from
#     <experimental/coroutine> with -fcoroutines-ts; exceptions are WebAssembly exceptions.
#
# Output: KARVELO_WEB_OUTPUT (build/web with the preset), a folder of static files:
#   karvelo-run.js/.wasm, karvelo-bot.js/.wasm ...   the headless tools, for Node
#                                                      (node --no-experimental-fetch karvelo-run.js ...)
#   the browser game (karvelo_web_game below) and its page, from engine/web and app/web.
set(KARVELO_WEB ON)
set(KARVELO_DESKTOP OFF CACHE BOOL "The windowed desktop game (SDL2): not on the web" FORCE)
set(KARVELO_WEB_OUTPUT ${CMAKE_BINARY_DIR}/web CACHE PATH "The folder of static files the web build writes")
file(MAKE_DIRECTORY ${KARVELO_WEB_OUTPUT})

add_compile_options(-fwasm-exceptions
  "$<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts;-Wno-deprecated-experimental-coroutine>")
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# emcc's JavaScript passes at link time need Debian's node modules (acorn); the preset sets
# NODE_PATH for cmake --build, this for a make or ninja run in the tree directly.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

include(cmake/WebLibraries.cmake)

# The fonts' bake, made at build time by app/fontbake and packed for the browser at
# KARVELO_WEB_FONT_BAKE_PATH: the browser host hands that path to the renderer as its font
# cache (RendererOptions::fontCache), so no start bakes the fonts.
set(KARVELO_WEB_FONT_BAKE ${CMAKE_BINARY_DIR}/fonts.bake)
set(KARVELO_WEB_FONT_BAKE_PATH /karvelo/fonts.bake)
# The UI pictures, painted by the same tool and packed the same way (RendererOptions::pictureBake).
set(KARVELO_WEB_PICTURE_BAKE ${CMAKE_BINARY_DIR}/pictures.bake)
set(KARVELO_WEB_PICTURE_BAKE_PATH /karvelo/pictures.bake)

# The fonts the web version packs and bakes: cut down to the characters the renderer bakes
# (Latin-1 and a few marks, see engine/render/font_atlas.cpp) by pyftsubset (Debian's
# fonttools), a twentieth of the download. Packed where the game reads the whole fonts
# natively; the bake is made from these same files, so its key matches them.
find_program(KARVELO_PYFTSUBSET pyftsubset REQUIRED)
set(KARVELO_WEB_FONTS_DIR ${CMAKE_BINARY_DIR}/web-fonts)
set(KARVELO_WEB_FONTS)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${KARVELO_WEB_FONTS_DIR}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KARVELO_WEB_FONTS_DIR}
    COMMAND ${KARVELO_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${font} --output-file=${KARVELO_WEB_FONTS_DIR}/${font}
            --no-hinting "--layout-features=*" "--unicodes=U+0020-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC"
    DEPENDS /usr/share/fonts/truetype/dejavu/${font}
    COMMENT "Cutting ${font} down to the characters the game draws"
    VERBATIM)
  list(APPEND KARVELO_WEB_FONTS ${KARVELO_WEB_FONTS_DIR}/${font})
endforeach()
add_custom_target(karvelo_web_fonts DEPENDS ${KARVELO_WEB_FONTS})

# Node's host environment for the headless tools: the variables the native tools read
# (XDG_DATA_HOME, HOME, ...) come from the real process, not emscripten's made-up ones.
set(KARVELO_WEB_NODE_PRE_JS ${PROJECT_SOURCE_DIR}/cmake/web-node-env.js)

# karvelo_web_node_tool(TARGET): TARGET as TARGET.js (+ .wasm) in KARVELO_WEB_OUTPUT, run by
# `node --no-experimental-fetch TARGET.js ARGS...` with the native command line, on the real
# file system (NODERAWFS): the level files, settings and voice lines are read where the
# native build reads them, and --data-dir, scripts and standard input work as natively.
function(karvelo_web_node_tool target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KARVELO_WEB_OUTPUT})
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sTOTAL_STACK=1048576 --pre-js ${KARVELO_WEB_NODE_PRE_JS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KARVELO_WEB_NODE_PRE_JS})
endfunction()

# karvelo_web_game(TARGET SOURCES... [LIBRARIES libs...] [EXPORTS names...] [LINK_OPTIONS opts...])
# The game for the browser: an executable TARGET.js + TARGET.wasm + TARGET.data in
# KARVELO_WEB_OUTPUT, for our own page to load (no emscripten page: its minifier fails here).
# It links the whole game (karvelo_session and the sounds) and packs what the game reads at run
# time into TARGET.data, at the same paths the native build reads them from, so the game's
# code finds them unchanged: the level files and scene settings (content/), the fonts
# (/usr/share/fonts/truetype/dejavu, cut down: KARVELO_WEB_FONTS), the fonts' bake (at KARVELO_WEB_FONT_BAKE_PATH, a
# compile definition of TARGET's sources), the UI pictures painted at build time (likewise, at
# KARVELO_WEB_PICTURE_BAKE_PATH) and the voice lines spoken at build time (compressed
# to Ogg: content/sounds). The save goes
# to browser storage through IDBFS (-lidbfs.js); sound is emscripten's OpenAL over WebAudio.
function(karvelo_web_game target)
  cmake_parse_arguments(WG "" "" "SOURCES;LIBRARIES;EXPORTS;LINK_OPTIONS" ${ARGN})
  add_executable(${target} ${WG_SOURCES} ${WG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE karvelo_session content_sounds ${WG_LIBRARIES})
  get_property(voice_dir GLOBAL PROPERTY KARVELO_VOICE_DIR)
  add_dependencies(${target} content_sounds_voices)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(packed
    ${PROJECT_SOURCE_DIR}/content/levels
    ${PROJECT_SOURCE_DIR}/content/scene0.settings
    ${voice_dir})
  set(preload)
  foreach(path IN LISTS packed)
    list(APPEND preload "SHELL:--preload-file ${path}@${path}")  # SHELL: not merged as duplicates
  endforeach()
  foreach(font IN LISTS KARVELO_WEB_FONTS)
    get_filename_component(name ${font} NAME)
    list(APPEND preload "SHELL:--preload-file ${font}@${fonts}/${name}")
  endforeach()
  add_dependencies(${target} karvelo_web_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KARVELO_WEB_FONTS})
  list(APPEND preload "SHELL:--preload-file ${KARVELO_WEB_FONT_BAKE}@${KARVELO_WEB_FONT_BAKE_PATH}")
  list(APPEND preload "SHELL:--preload-file ${KARVELO_WEB_PICTURE_BAKE}@${KARVELO_WEB_PICTURE_BAKE_PATH}")
  add_dependencies(${target} karvelo_web_font_bake)
  target_compile_definitions(${target} PRIVATE KARVELO_WEB_FONT_BAKE_PATH="${KARVELO_WEB_FONT_BAKE_PATH}"
                                               KARVELO_WEB_PICTURE_BAKE_PATH="${KARVELO_WEB_PICTURE_BAKE_PATH}")
  # a changed level file or bake packs the data again
  file(GLOB level_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/levels/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${level_files} ${KARVELO_WEB_FONT_BAKE} ${KARVELO_WEB_PICTURE_BAKE})
  set(exports _main ${WG_EXPORTS})
  list(JOIN exports "," exports)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KARVELO_WEB_OUTPUT})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
    -lopenal -lidbfs.js
    "SHELL:-sEXPORTED_FUNCTIONS=${exports}"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS"
    ${preload} ${WG_LINK_OPTIONS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/content/scene0.settings)
endfunction()

# The code that runs once, at a start or at a moment of the game, is built for size; what works
# every frame or through many bytes (drawing, collisions, the mixing and decoding of sounds, the
# scene's own frame) keeps the preset's -O3. The browser compiles each function the first time
# it is called, so at a start the size of the code run (making the scene, opening the save, the
# menu) costs more than its speed. Called at the end of the top CMakeLists.txt, once every
# target exists.
function(karvelo_web_code_for_size)
  foreach(target IN ITEMS game_play game_menu game_hud game_ads game_flow game_player content_scene content_level_format
                          karvelo_session engine_prefs karvelo_web_sqlite3 engine_web engine_web_parts engine_ads)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -Os)
    endif()
  endforeach()
endfunction()
