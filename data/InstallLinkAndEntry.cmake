# Runs at install time, when the prefix given to `cmake --install` is known:
# the link on the PATH and the desktop entry that starts it.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# A relative link, so the installed tree can be moved as a whole.
set(link "${root}/${STAMPWELL_INSTALL_BINDIR}/stampwell")
file(RELATIVE_PATH target "${root}/${STAMPWELL_INSTALL_BINDIR}" "${root}/${STAMPWELL_INSTALL_APPDIR}/stampwell")
file(MAKE_DIRECTORY "${root}/${STAMPWELL_INSTALL_BINDIR}")
file(REMOVE "${link}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
message(STATUS "Installing: ${link} -> ${target}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")

# The entry names the link by its full path, so it starts the program even
# where the desktop's PATH lacks the prefix (a per-user install).
set(exec "${CMAKE_INSTALL_PREFIX}/${STAMPWELL_INSTALL_BINDIR}/stampwell")
if(exec MATCHES "\n")
    message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break: ${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    # A quoted argument escapes " ` $ and \ with a backslash; the value's
    # own escaping then doubles every backslash.
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
set(STAMPWELL_EXEC "${exec}")

set(entry "${root}/${STAMPWELL_INSTALL_DATADIR}/applications/${STAMPWELL_APP_ID}.desktop")
configure_file("${STAMPWELL_DESKTOP_IN}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
