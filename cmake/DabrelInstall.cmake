# What "cmake --install" puts beside the program and the program's catalogs
# (bin/dabrel, share/dabrel/res/<code>/): the manuals, the desktop entry and the
# icon; and the Debian package of all of it ("cpack -G DEB" in the build folder).
foreach(pdf IN LISTS DABREL_MANUAL_PDFS)
  get_filename_component(dir ${pdf} DIRECTORY)
  get_filename_component(code ${dir} NAME)
  install(FILES ${pdf} DESTINATION share/dabrel/res/${code})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/doc/desktop/dabrel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/doc/desktop/dabrel.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME dabrel)
set(CPACK_PACKAGE_VENDOR "Quaver Regeltechnik")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Read-out and display of heating and solar data loggers")
set(CPACK_PACKAGE_DESCRIPTION
    "Dabrel reads out the Grebe, Stork and Raven data loggers of heating and solar controllers, "
    "keeps their values per customer and shows them as time diagrams, statistics and current "
    "values, with CSV export and an unattended automatic read-out.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quaver Regeltechnik <dabrel@quaver-regeltechnik.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries from dpkg-shlibdeps; xdg-open starts the PDF viewer for the manual and
# the browser for a logger's web interface.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wx3.2-i18n")
set(CPACK_GENERATOR DEB)
include(CPack)

# Every message number the sources can show is explained in every language's manual;
# this reads the texts only, so it runs without the tools that make the PDFs.
if(DABREL_TESTS AND DABREL_MANUAL_PYTHON)
  add_test(NAME Manual.EveryLanguageNamesEveryMessageNumber
    COMMAND ${DABREL_MANUAL_PYTHON} ${CMAKE_SOURCE_DIR}/tests/install/check-manual-messages.py
            ${CMAKE_SOURCE_DIR})
  set_tests_properties(Manual.EveryLanguageNamesEveryMessageNumber PROPERTIES
    TIMEOUT 60 LABELS "core;manual")
endif()

# The manuals cover their topics with pictures; F1 opens the chosen language's manual
# from the build folder and from an installation; the package holds all of it.
if(DABREL_TESTS AND DABREL_MANUAL_PDFS)
  add_test(NAME Manual.EveryLanguageCoversTheTopicsWithPictures
    COMMAND ${DABREL_MANUAL_PYTHON} ${CMAKE_SOURCE_DIR}/tests/install/check-manuals.py
            ${CMAKE_BINARY_DIR}/res ${CMAKE_SOURCE_DIR}/doc/manual)
  set_tests_properties(Manual.EveryLanguageCoversTheTopicsWithPictures PROPERTIES
    TIMEOUT 120 LABELS "core;manual")
  if(TARGET dabrel)
    add_test(NAME Manual.F1OpensTheChosenLanguageFromBuildAndInstallation
      COMMAND ${CMAKE_SOURCE_DIR}/tests/install/f1-opens-manual.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(Manual.F1OpensTheChosenLanguageFromBuildAndInstallation PROPERTIES
      TIMEOUT 180 LABELS "gui;manual;install")
    add_test(NAME Install.DebianPackageHoldsProgramCatalogsManualsAndDesktopEntry
      COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-package.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    # Strips and packs the whole program: some seconds; "ctest -LE package" leaves it out.
    set_tests_properties(Install.DebianPackageHoldsProgramCatalogsManualsAndDesktopEntry PROPERTIES
      TIMEOUT 600 LABELS "package;install")
  endif()
endif()
