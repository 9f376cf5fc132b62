# The web target's libraries: built by scripts/web-deps.sh into MW_WEB_DEPS_PREFIX. The
# targets carry the names the desktop's find_package / pkg_check_modules give, so the
# engine, sdk and game link the same way on both.
if(NOT MW_WEB_DEPS_PREFIX)
  message(FATAL_ERROR "MW_WEB_DEPS_PREFIX is not set: build with scripts/build-web.sh")
endif()
set(_p ${MW_WEB_DEPS_PREFIX})
foreach(lib SDL2_ttf SDL2_image SDL2_mixer SDL2 harfbuzz freetype sqlite3 zip z)
  if(NOT EXISTS ${_p}/lib/lib${lib}.a)
    message(FATAL_ERROR "web dependency lib${lib}.a missing in ${_p}/lib: run scripts/web-deps.sh")
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_p}/include)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${_p}/lib/libsqlite3.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_p}/include)

add_library(PkgConfig::LIBZIP STATIC IMPORTED)
set_target_properties(PkgConfig::LIBZIP PROPERTIES IMPORTED_LOCATION ${_p}/lib/libzip.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_p}/include INTERFACE_LINK_LIBRARIES ${_p}/lib/libz.a)

# SDL2 and its companions, in link order; headers as `#include <SDL.h>`.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${_p}/include/SDL2 ${_p}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${_p}/lib/libSDL2_ttf.a ${_p}/lib/libSDL2_image.a ${_p}/lib/libSDL2_mixer.a ${_p}/lib/libSDL2.a
  ${_p}/lib/libharfbuzz.a ${_p}/lib/libfreetype.a ${_p}/lib/libz.a)

# OpenGL ES 3.0 is WebGL 2.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

add_library(Threads::Threads INTERFACE IMPORTED)

# flatbuffers headers for the model reader; flatc itself runs on the host.
set(FLATBUFFERS_INCLUDE_DIR ${_p}/include CACHE PATH "" FORCE)
find_program(FLATC flatc REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# The game throws and catches (bundles, archives, configuration): keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Headers this emscripten's C++ library lacks (cmake/web/compat).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)
