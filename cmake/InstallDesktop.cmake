# Install step of the desktop entry and the project-file MIME type, run by
# `cmake --install` with the prefix given there: the entry starts the
# installed program by its full path, and the desktop's databases learn of
# both (not in a staged install, where DESTDIR is set).
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(VANTOR_INSTALLED_PROGRAM "${CMAKE_INSTALL_PREFIX}/${VANTOR_INSTALL_DIR}/vantor")
configure_file("${VANTOR_SOURCE_DIR}/desktop/vantor.desktop.in" "${prefix}/${VANTOR_DATA_DIR}/applications/vantor.desktop" @ONLY)
configure_file("${VANTOR_SOURCE_DIR}/desktop/vantor-mime.xml" "${prefix}/${VANTOR_DATA_DIR}/mime/packages/vantor.xml" COPYONLY)
message(STATUS "Installing: ${prefix}/${VANTOR_DATA_DIR}/applications/vantor.desktop")
message(STATUS "Installing: ${prefix}/${VANTOR_DATA_DIR}/mime/packages/vantor.xml")
file(MAKE_DIRECTORY "${prefix}/${VANTOR_BIN_LINK_DIR}")
file(CREATE_LINK "${VANTOR_INSTALLED_PROGRAM}" "${prefix}/${VANTOR_BIN_LINK_DIR}/vantor" SYMBOLIC)
if(NOT "$ENV{DESTDIR}")
  find_program(UPDATE_MIME update-mime-database)
  find_program(UPDATE_DESKTOP update-desktop-database)
  if(UPDATE_MIME)
    execute_process(COMMAND ${UPDATE_MIME} "${prefix}/${VANTOR_DATA_DIR}/mime")
  endif()
  if(UPDATE_DESKTOP)
    execute_process(COMMAND ${UPDATE_DESKTOP} "${prefix}/${VANTOR_DATA_DIR}/applications")
  endif()
endif()
