# The game: one static library per folder over the engine. board/, obstacles/ and magic/ build
# one library, because their files define the members of one controller (GameManager).
#
# A folder's dependencies are the folders its files include, read from the sources each time
# CMake configures, and linked PRIVATE. Whether they point the right way is checked by the
# suite (tests/layers), not by this file: here a new folder with .cpp files is simply built.
# None of these libraries sees the SDL or cairo include paths: only platform/ and art/ do.

set(VANTOR_NOT_GAME_FOLDERS engine platform art sound server tests bench fuzz scripts assets)
# The rules of a game as plain values (rules/) and the text encodings (encoding/): they link
# nothing of the engine, so the server can link them too.
set(VANTOR_PURE_FOLDERS rules encoding)
set(VANTOR_SHARED_TARGET_obstacles board)
set(VANTOR_SHARED_TARGET_magic board)

function(vantor_target_of folder out)
    if(DEFINED VANTOR_SHARED_TARGET_${folder})
        set(${out} vantor_${VANTOR_SHARED_TARGET_${folder}} PARENT_SCOPE)
    else()
        set(${out} vantor_${folder} PARENT_SCOPE)
    endif()
endfunction()

# Every top-level folder that holds .cpp files and is not one of the layers named above.
file(GLOB top_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
set(VANTOR_GAME_FOLDERS "")
foreach(entry ${top_entries})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(build|\\.)"
       AND NOT entry IN_LIST VANTOR_NOT_GAME_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${entry}/*.cpp)
        if(folder_sources)
            list(APPEND VANTOR_GAME_FOLDERS ${entry})
        endif()
    endif()
endforeach()

# Sources per target.
set(VANTOR_GAME_TARGETS "")
foreach(folder ${VANTOR_GAME_FOLDERS})
    vantor_target_of(${folder} target)
    file(GLOB folder_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
        ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND ${target}_FILES ${folder_files})
    list(APPEND VANTOR_GAME_TARGETS ${target})
endforeach()
list(REMOVE_DUPLICATES VANTOR_GAME_TARGETS)

list(JOIN VANTOR_PURE_FOLDERS "|" pure_folders)
foreach(target ${VANTOR_GAME_TARGETS})
    set(sources ${${target}_FILES})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    if(NOT target MATCHES "^vantor_(${pure_folders})$")
        target_link_libraries(${target} PUBLIC vantor_engine)
    endif()
endforeach()

# Dependencies from the includes.
foreach(target ${VANTOR_GAME_TARGETS})
    set(used "")
    foreach(file ${${target}_FILES})
        file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${line}")
            if(folder IN_LIST VANTOR_GAME_FOLDERS)
                vantor_target_of(${folder} dependency)
                if(NOT dependency STREQUAL target)
                    list(APPEND used ${dependency})
                endif()
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES used)
    if(used)
        target_link_libraries(${target} PRIVATE ${used})
    endif()
endforeach()

# Everything of the game, for the component registry beside main, the tests and the benchmarks.
add_library(vantor_game INTERFACE)
target_link_libraries(vantor_game INTERFACE ${VANTOR_GAME_TARGETS})
