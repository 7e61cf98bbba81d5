# Run by `cmake --install`: the desktop entry with the launcher's whole path under the prefix
# of this installation, written beside the build and installed (DESTDIR and all).
set(bindir "${ZV_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(launcher "${bindir}/zendavor")
# The entry's quoting: a path with a blank or a reserved character is quoted, and inside the
# quotes ", `, $ and \ take a backslash, which the entry's string escapes then double.
if(launcher MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  foreach(reserved "\\" "\"" "`" "$")
    string(REPLACE "${reserved}" "\\\\${reserved}" launcher "${launcher}")
  endforeach()
  set(launcher "\"${launcher}\"")
endif()
string(REPLACE "%" "%%" ZV_LAUNCHER "${launcher}")
configure_file("${ZV_ENTRY}" "${ZV_ENTRY_WRITTEN}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZV_DATADIR}/applications" TYPE FILE FILES "${ZV_ENTRY_WRITTEN}")
