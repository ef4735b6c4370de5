# The settings store over the windows that hold the live settings: settings.cfg, the countdown
# state, the start-up set-up and the version title. Built once those windows are part of the
# program. Included at the end of main/CMakeLists.txt, after every window's library.
set(SKYLOOM_SETTINGS_WINDOWS ui_preferences ui_mainwindow ui_dialogs ui_effectseditor)
set(SKYLOOM_SETTINGS_STORE ON)
foreach(window IN LISTS SKYLOOM_SETTINGS_WINDOWS)
    if(NOT TARGET ${window})
        set(SKYLOOM_SETTINGS_STORE OFF)
    endif()
endforeach()
if(SKYLOOM_SETTINGS_STORE)
    add_library(settingsstore STATIC)
    target_link_libraries(settingsstore PUBLIC state ${SKYLOOM_SETTINGS_WINDOWS})
    target_sources(settingsstore PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/seams.h
        ${CMAKE_CURRENT_LIST_DIR}/settingstable.h ${CMAKE_CURRENT_LIST_DIR}/settingstable.cpp
        ${CMAKE_CURRENT_LIST_DIR}/settings.h ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
        ${CMAKE_CURRENT_LIST_DIR}/countdown.h ${CMAKE_CURRENT_LIST_DIR}/countdown.cpp
        ${CMAKE_CURRENT_LIST_DIR}/startup.h ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
endif()
