# Installing puts the program and its settings file together in a folder of their own,
# <prefix>/lib/quenbarsnake, where the player's saved level is written; <prefix>/bin/quenbarsnake
# starts it, and the menu entry, its metadata and the icons go where the desktop looks for them.
#
#   cmake --install build --prefix ~/.local
#   xargs -d '\n' rm -f < build/install_manifest.txt     # uninstalls all but the Snake.ini
set(SNAKE_FOLDER lib/quenbarsnake)

install(TARGETS quenbarsnake RUNTIME DESTINATION ${SNAKE_FOLDER})
install(PROGRAMS install/launcher.sh DESTINATION bin RENAME quenbarsnake)
install(FILES install/example.quenbarsnake.QuenbarSnake.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 32 48 64 128)
    install(FILES assets/icon-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps
        RENAME quenbarsnake.png)
endforeach()

# The default Snake.ini goes in only when there is none: an installed one holds the player's level
# and values. It stays out of the install manifest, so uninstalling keeps it too.
install(CODE "set(SNAKE_DEFAULT_INI [[${PROJECT_SOURCE_DIR}/assets/Snake.ini]])
set(SNAKE_FOLDER [[${SNAKE_FOLDER}]])")
install(CODE [[
    set(ini "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SNAKE_FOLDER}/Snake.ini")
    if(EXISTS "${ini}")
        message(STATUS "Keeping: ${ini}")
    else()
        message(STATUS "Installing: ${ini}")
        file(COPY_FILE "${SNAKE_DEFAULT_INI}" "${ini}")
    endif()
]])

# The menu entry starts the launcher by its full path, which need not be on the PATH. Exec quotes
# a path with anything but plain characters, and such a path's escapes are doubled.
install(CODE "set(SNAKE_ENTRY_SOURCE [[${PROJECT_SOURCE_DIR}/install/quenbarsnake.desktop]])
set(SNAKE_ENTRY [[${PROJECT_BINARY_DIR}/install/quenbarsnake.desktop]])")
install(CODE [[
    set(exec "${CMAKE_INSTALL_PREFIX}/bin/quenbarsnake")
    if(NOT exec MATCHES "^[A-Za-z0-9_./+-]+$")
        string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
        string(REPLACE "\"" "\\\\\"" exec "${exec}")
        string(REPLACE "`" "\\\\`" exec "${exec}")
        string(REPLACE "$" "\\\\$" exec "${exec}")
        string(REPLACE "%" "%%" exec "${exec}")
        set(exec "\"${exec}\"")
    endif()
    file(READ "${SNAKE_ENTRY_SOURCE}" entry)
    string(REPLACE "\nExec=quenbarsnake\n" "\nExec=${exec}\n" entry "${entry}")
    if(NOT entry MATCHES "\nExec=[^\n]*/bin/quenbarsnake")
        message(FATAL_ERROR "${SNAKE_ENTRY_SOURCE} has no line Exec=quenbarsnake")
    endif()
    file(WRITE "${SNAKE_ENTRY}" "${entry}")
    file(INSTALL "${SNAKE_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
]])
