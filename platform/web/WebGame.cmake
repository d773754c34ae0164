# The browser game: vantor.js, vantor.wasm, vantor.worker.js and vantor.data (the assets and the
# cut fonts, in emscripten's preloaded file system) in site/ of the build folder, beside the page.

set(VANTOR_WEB_FONTS "" CACHE PATH "A folder with NanumGothic.ttf and NanumGothicBold.ttf (cut by scripts/web)")
if(NOT EXISTS "${VANTOR_WEB_FONTS}/NanumGothic.ttf" OR NOT EXISTS "${VANTOR_WEB_FONTS}/NanumGothicBold.ttf")
    message(FATAL_ERROR "VANTOR_WEB_FONTS (${VANTOR_WEB_FONTS}) has not the two fonts")
endif()
set(site "${CMAKE_BINARY_DIR}/site")

add_executable(vantor web/WebMain.cpp)
target_link_libraries(vantor PRIVATE vantor_components vantor_platform PkgConfig::SDL2)
target_compile_definitions(vantor PRIVATE VANTOR_VERSION="${PROJECT_VERSION}")
set_target_properties(vantor PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
set(exported _main _vantor_start _vantor_synced _vantor_seed _vantor_script _vantor_where
    _vantor_frames _vantor_full_fonts)
list(JOIN exported "," exported)
# Names that begin with "$" go through a file: no shell or make quoting to get them past.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/library-functions.json [=[["$autoResumeAudioContext", "$dynCall"]]=])
target_link_options(vantor PRIVATE
    -sFETCH=1
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sMAXIMUM_MEMORY=1073741824
    # Threads are made by the sound bank and the sprite painter, and joined at once: they must
    # exist before they are asked for, as the page's main thread cannot wait for a new worker.
    -sPTHREAD_POOL_SIZE=8
    -sENVIRONMENT=web,worker
    "-sEXPORTED_FUNCTIONS=${exported}"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS"
    # SDL2 from outside emscripten's ports opens no audio without these two.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/library-functions.json"
    # cairo calls its curve callbacks through pointers cast between two and three arguments,
    # which WebAssembly traps on unless the calls are emulated.
    -sEMULATE_FUNCTION_POINTER_CASTS=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${VANTOR_WEB_FONTS}/NanumGothic.ttf@/fonts/NanumGothic.ttf"
    "SHELL:--preload-file ${VANTOR_WEB_FONTS}/NanumGothicBold.ttf@/fonts/NanumGothicBold.ttf")
set_property(TARGET vantor APPEND PROPERTY LINK_DEPENDS "${VANTOR_WEB_FONTS}/NanumGothic.ttf")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${site}/index.html COPYONLY)
# The full fonts beside the page, fetched only when a text field takes the focus.
set(VANTOR_WEB_FULL_FONTS "/usr/share/fonts/truetype/nanum" CACHE PATH "The full Nanum Gothic fonts")
foreach(font NanumGothic.ttf NanumGothicBold.ttf)
    configure_file(${VANTOR_WEB_FULL_FONTS}/${font} ${site}/fonts/${font} COPYONLY)
endforeach()
