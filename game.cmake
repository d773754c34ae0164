# The game: one folder per subsystem, all in one library over the engine.
set(GAME_FOLDERS app board obstacles magic progression online economy)
set(GAME_SOURCES "")
foreach(folder ${GAME_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND GAME_SOURCES ${folder_sources})
endforeach()
add_library(vantor_game STATIC ${GAME_SOURCES})
target_include_directories(vantor_game PUBLIC ${CMAKE_SOURCE_DIR})
# The game reaches the cipher, HTTP and embedded server only through engine interfaces whose
# implementations live in platform; the link order below resolves them.
target_link_libraries(vantor_game PUBLIC vantor_engine)
