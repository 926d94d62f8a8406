# What `cmake --install` puts where (GNUInstallDirs; DESTDIR stages it), and the Debian package
# that CPack makes of it.

set(QUORVEL_MAINTAINER "Quorvel developers <maintainers@quorvel.org>" CACHE STRING
    "The package's maintainer, as Debian's Maintainer field names one")
execute_process(COMMAND date -u -R -d "${QUORVEL_RELEASE_DATE}" OUTPUT_VARIABLE QUORVEL_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QUORVEL_IMAGES_FULL_DIR ${CMAKE_INSTALL_FULL_LIBDIR}/quorvel)
set(QUORVEL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quorvel)

# Manual pages and the changelog carry the version and the release day; installed compressed,
# without a time stamp in the gzip header, so that two builds give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(QUORVEL_DOCS)
foreach(page quorvel.1 quorvel-batch.1)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page}.in ${GENERATED}/${page} @ONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${GENERATED}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/org.quorvel.quorvel.metainfo.xml.in ${GENERATED}/org.quorvel.quorvel.metainfo.xml @ONLY)
foreach(file quorvel.1 quorvel-batch.1 changelog)
  add_custom_command(OUTPUT ${GENERATED}/${file}.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${GENERATED}/${file} > ${GENERATED}/${file}.gz
                     DEPENDS ${GENERATED}/${file})
  list(APPEND QUORVEL_DOCS ${GENERATED}/${file}.gz)
endforeach()
add_custom_target(quorvel_docs ALL DEPENDS ${QUORVEL_DOCS})

install(TARGETS quorvel-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quorvel_images LIBRARY DESTINATION ${QUORVEL_IMAGES_DIR})
install(FILES ${GENERATED}/quorvel-batch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(QUORVEL_GUI)
  install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${GENERATED}/quorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/data/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${GENERATED}/org.quorvel.quorvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${GENERATED}/changelog.gz DESTINATION ${QUORVEL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renames with undo and bulk processing of GBK text files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvel is for people who keep large folders of Chinese text (GBK by
default) and MP3 files. It renames whole folders in one batch with a panel
of name operations and a journal that undoes every batch; shows, converts,
merges, splits and screens GBK text files; and moves, copies, backs up and
deletes files with journals of their own. quorvel-batch runs the same
commands from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; what they load by name at run time
# is named here: the SVG reader for the window's icon, and a Chinese font for the window's text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-wqy-microhei | fonts-arphic-uming | fonts-noto-cjk")
# Qt's own buttons and dialogs in Chinese; xdg-open for opening files and folders.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
