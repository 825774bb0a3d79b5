# Run at install time (install(CODE) in packaging/CMakeLists.txt): writes the menu entry
# for the prefix being installed to. Installed to /usr, the program is on every session's
# PATH and the entry names it plainly; anywhere else (~/.local, /opt/...) the entry names
# the program's absolute path, since a prefix's bin folder is often not on PATH until the
# next login and a desktop hides an entry whose program it cannot find.
#
# In: TOYSWAP_DESKTOP_IN, TOYSWAP_DESKTOP_OUT (a scratch file), TOYSWAP_BINDIR and
# TOYSWAP_APPDIR (relative to the prefix, or absolute), and the
# install's own CMAKE_INSTALL_PREFIX.
if(IS_ABSOLUTE "${TOYSWAP_BINDIR}")
  set(program "${TOYSWAP_BINDIR}/toyswap")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${TOYSWAP_BINDIR}/toyswap")
endif()
cmake_path(NORMAL_PATH program)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TOYSWAP_EXEC "toyswap")
elseif(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(TOYSWAP_EXEC "${program}")
else()
  # The entry's quoting: inside double quotes a backslash escapes " ` $ and itself, and
  # the file's own string escaping then doubles every backslash; % is the entry's own.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(TOYSWAP_EXEC "\"${quoted}\"")
endif()
configure_file("${TOYSWAP_DESKTOP_IN}" "${TOYSWAP_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TOYSWAP_APPDIR}" TYPE FILE
  FILES "${TOYSWAP_DESKTOP_OUT}")
