# Install layout and the Debian package.
#
#   bin/mossgrove                                   the game (finds its data in ../share/mossgrove);
#                                                   games/mossgrove in the Debian package
#   share/mossgrove/                                Resources: pictures, sounds, fonts, configuration, pages
#   share/applications/com.plumtide.Mossgrove.desktop
#   share/metainfo/com.plumtide.Mossgrove.metainfo.xml
#   share/icons/hicolor/<size>/apps/com.plumtide.Mossgrove.png, scalable/apps/...svg
#   share/man/man6/mossgrove.6.gz
#   share/doc/mossgrove/copyright, changelog.gz
#
# `cpack` (the `package` preset) turns the same layout, installed under /usr, into a .deb whose
# dependencies dpkg-shlibdeps works out from the executable.
include(GNUInstallDirs)

set(MOSSGROVE_APP_ID com.plumtide.Mossgrove)
set(MOSSGROVE_HOMEPAGE "https://plumtide.example/mossgrove" CACHE STRING
    "The game's home page, named in the package and its AppStream metadata")
set(MOSSGROVE_SCREENSHOT_URL "${MOSSGROVE_HOMEPAGE}/screens" CACHE STRING
    "Where the screenshots of docs/screens/ are published, for the AppStream metadata")
set(MOSSGROVE_MAINTAINER "The Mossgrove developers <mossgrove@plumtide.example>" CACHE STRING
    "The package's maintainer")
set(MOSSGROVE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(MOSSGROVE_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(MOSSGROVE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mossgrove)

configure_file(${MOSSGROVE_PACKAGING_DIR}/${MOSSGROVE_APP_ID}.metainfo.xml.in
    ${MOSSGROVE_GENERATED_DIR}/${MOSSGROVE_APP_ID}.metainfo.xml @ONLY)
configure_file(${MOSSGROVE_PACKAGING_DIR}/mossgrove.6 ${MOSSGROVE_GENERATED_DIR}/mossgrove.6 @ONLY)

# Manual pages and the changelog are installed compressed, without a time stamp in the header,
# as Debian packages carry them.
find_program(MOSSGROVE_GZIP gzip REQUIRED)
set(MOSSGROVE_COMPRESSED)
foreach(pair "${MOSSGROVE_GENERATED_DIR}/mossgrove.6|mossgrove.6.gz"
        "${MOSSGROVE_PACKAGING_DIR}/changelog|changelog.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 input)
    list(GET pair 1 output)
    add_custom_command(OUTPUT ${MOSSGROVE_GENERATED_DIR}/${output}
        COMMAND ${MOSSGROVE_GZIP} -9nc ${input} > ${MOSSGROVE_GENERATED_DIR}/${output}
        DEPENDS ${input} VERBATIM)
    list(APPEND MOSSGROVE_COMPRESSED ${MOSSGROVE_GENERATED_DIR}/${output})
endforeach()
add_custom_target(mossgrove_packaging_files ALL DEPENDS ${MOSSGROVE_COMPRESSED})

install(TARGETS mossgrove RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mossgrove
    PATTERN "LICENSE-*.txt" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${MOSSGROVE_PACKAGING_DIR}/${MOSSGROVE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MOSSGROVE_GENERATED_DIR}/${MOSSGROVE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOSSGROVE_GENERATED_DIR}/mossgrove.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${MOSSGROVE_PACKAGING_DIR}/copyright ${MOSSGROVE_GENERATED_DIR}/changelog.gz
    DESTINATION ${MOSSGROVE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mossgrove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MOSSGROVE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grooming, dress-up and drawing game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Mossgrove is a portrait touch game for young children. The child picks\n\
one of three men, grooms his face and beard with eleven tools, dresses him\n\
up, then draws over him on a stage and saves a photo to the album. Nothing\n\
is scored; every tool works at any time. It plays with a mouse or a touch\n\
screen, with no buying, no advertising and no network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MOSSGROVE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
include(CPack)
