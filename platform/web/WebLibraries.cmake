# The browser build's libraries, as the targets the desktop build gets from pkg-config and
# find_package: SDL2, SDL2_ttf (with freetype), cairo (with pixman and libpng) and zlib from
# the dependency cache that scripts/web-deps builds with emscripten, nlohmann/json from the
# system's header-only package, threads from emscripten's pthreads.

set(VANTOR_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps built the libraries into")
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "VANTOR_WEB needs emscripten's toolchain: configure with emcmake (scripts/web)")
endif()
if(NOT EXISTS "${VANTOR_WEB_DEPS}/.complete")
    message(FATAL_ERROR "VANTOR_WEB_DEPS (${VANTOR_WEB_DEPS}) is not a finished dependency build; "
                        "scripts/web-deps prints one")
endif()
set(deps "${VANTOR_WEB_DEPS}")

# Every object joins one module with shared memory (the sound synthesis and the sprite painting
# run on threads), and the game throws and catches.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

function(vantor_web_library name includes libraries)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

vantor_web_library(PkgConfig::SDL2 "${deps}/include;${deps}/include/SDL2" "${deps}/lib/libSDL2.a")
vantor_web_library(PkgConfig::SDL2TTF "${deps}/include/SDL2;${deps}/include/freetype2"
    "${deps}/lib/libSDL2_ttf.a;${deps}/lib/libfreetype.a;${deps}/lib/libz.a")
vantor_web_library(PkgConfig::CAIRO "${deps}/include/cairo;${deps}/include/pixman-1"
    "${deps}/lib/libcairo.a;${deps}/lib/libpixman-1.a;${deps}/lib/libpng16.a;${deps}/lib/libz.a")
vantor_web_library(Threads::Threads "" "")

# nlohmann/json is headers only: the system's copy, seen alone (not all of /usr/include, whose
# C library headers are not emscripten's).
find_path(VANTOR_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_include "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${json_include}")
file(CREATE_LINK "${VANTOR_JSON_HEADERS}/nlohmann" "${json_include}/nlohmann" SYMBOLIC)
vantor_web_library(nlohmann_json::nlohmann_json "${json_include}" "")

# clang 14 crashes compiling this file at -O2 (natively too); at -Os it builds.
set_source_files_properties(${CMAKE_SOURCE_DIR}/progression/AchieveManager.cpp
    PROPERTIES COMPILE_OPTIONS -Os)
