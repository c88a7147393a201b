# Game code sees the engine only through platform/. A game library is declared with
# karvelo_game_library(NAME SOURCES...) and may link nothing but `platform` and other
# game libraries; anything else fails the configure step.
set(KARVELO_GAME_INCLUDE ${CMAKE_BINARY_DIR}/game-include)
file(MAKE_DIRECTORY ${KARVELO_GAME_INCLUDE})
foreach(dir platform flow play player hud menu ads)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${KARVELO_GAME_INCLUDE}/${dir} SYMBOLIC)
endforeach()

function(karvelo_game_library name)
  cmake_parse_arguments(GL "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${GL_SOURCES})
  # Only platform/ and the game folders are on a game library's include path.
  target_include_directories(${name} PUBLIC ${KARVELO_GAME_INCLUDE})
  target_link_libraries(${name} PUBLIC platform ${GL_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KARVELO_GAME_LIBS ${name})
  set_target_properties(${name} PROPERTIES KARVELO_GAME ON)
endfunction()

# Called once at the end of configuration: every game library's link list holds only
# `platform` and game libraries.
function(karvelo_check_game_libraries)
  get_property(libs GLOBAL PROPERTY KARVELO_GAME_LIBS)
  message(STATUS "game libraries: ${libs}")
  foreach(lib IN LISTS libs)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(dep STREQUAL "platform" OR dep IN_LIST libs)
        continue()
      endif()
      message(FATAL_ERROR "game library '${lib}' links '${dep}': game code may link only 'platform'")
    endforeach()
  endforeach()
endfunction()
