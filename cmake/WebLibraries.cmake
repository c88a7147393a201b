# Bullet and SQLite for the web build: Debian has no WebAssembly packages of them, so their
# Debian source packages are fetched by name when the web tree is first built
# (cmake/fetch-debian-source) and compiled with em++. The downloads and the unpacked trees stay
# under web-sources/ in the build tree, so a rebuild fetches nothing.
#
# Both give the same targets the native build gets from its packages: karvelo::bullet and
# karvelo::sqlite3 (see engine/physics and engine/prefs).
set(KARVELO_WEB_SOURCES ${CMAKE_BINARY_DIR}/web-sources)
set(fetch ${PROJECT_SOURCE_DIR}/cmake/fetch-debian-source)

# Bullet 3.24, the source of libbullet-dev: its three libraries through their one-file builds.
set(bullet_dir ${KARVELO_WEB_SOURCES}/bullet)
set(bullet_sources
  ${bullet_dir}/src/btLinearMathAll.cpp
  ${bullet_dir}/src/btBulletCollisionAll.cpp
  ${bullet_dir}/src/btBulletDynamicsAll.cpp)
add_custom_command(
  OUTPUT ${bullet_sources}
  COMMAND ${fetch} bullet ${KARVELO_WEB_SOURCES}/downloads ${bullet_dir} libbullet-dev
  DEPENDS ${fetch}
  COMMENT "Fetching Bullet's Debian source package"
  VERBATIM)
add_library(karvelo_web_bullet STATIC ${bullet_sources})
target_include_directories(karvelo_web_bullet SYSTEM PUBLIC ${bullet_dir}/src)
# Theirs, not ours: built as upstream builds them, without our warnings.
target_compile_options(karvelo_web_bullet PRIVATE -w -O2)
set_target_properties(karvelo_web_bullet PROPERTIES CXX_STANDARD 14)
add_library(karvelo::bullet ALIAS karvelo_web_bullet)

# SQLite 3.40, the source of libsqlite3-dev. Its source package holds the separate sources;
# the one-file amalgamation is generated from them with tclsh, by a native configure.
set(sqlite_dir ${KARVELO_WEB_SOURCES}/sqlite3)
add_custom_command(
  OUTPUT ${sqlite_dir}/sqlite3.c ${sqlite_dir}/sqlite3.h
  COMMAND ${fetch} sqlite3 ${KARVELO_WEB_SOURCES}/downloads ${sqlite_dir} libsqlite3-dev
  COMMAND sh -c "cd '${sqlite_dir}' && env -u CFLAGS -u CC ./configure --quiet --disable-tcl CC=cc >configure.log 2>&1 && make sqlite3.c >make.log 2>&1 || { tail -n 30 configure.log make.log >&2; exit 1; }"
  DEPENDS ${fetch}
  COMMENT "Fetching SQLite's Debian source package and making its amalgamation"
  VERBATIM)
add_library(karvelo_web_sqlite3 STATIC ${sqlite_dir}/sqlite3.c)
target_include_directories(karvelo_web_sqlite3 SYSTEM PUBLIC ${sqlite_dir})
target_compile_options(karvelo_web_sqlite3 PRIVATE -w -O2)
# One thread, no extensions to load; the rest as Debian configures its build.
target_compile_definitions(karvelo_web_sqlite3 PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_ENABLE_COLUMN_METADATA SQLITE_SECURE_DELETE SQLITE_ENABLE_DBSTAT_VTAB)
add_library(karvelo::sqlite3 ALIAS karvelo_web_sqlite3)

# stb (libstb-dev): natively its library holds the implementations; here they are compiled
# from its headers.
set(stb_impl ${KARVELO_WEB_SOURCES}/stb_implementations.c)
file(WRITE ${stb_impl}.in [=[
// The implementations of the stb headers the renderer uses.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
]=])
configure_file(${stb_impl}.in ${stb_impl} COPYONLY)
add_library(karvelo_web_stb STATIC ${stb_impl})
target_include_directories(karvelo_web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(karvelo_web_stb PRIVATE -w -O2)
add_library(karvelo::stb ALIAS karvelo_web_stb)

# OpenAL: emscripten's own, over WebAudio. Its find module gives only variables.
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES -lopenal)
