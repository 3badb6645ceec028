# The Debian package: cpack -G DEB (scripts/package) makes
# scorvale_<version>_<arch>.deb of what the install rules place, under /usr.
# Its dependencies come from the built programs through dpkg-shlibdeps.
include(GNUInstallDirs)

set(SCORVALE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/scorvale)
set(linux ${CMAKE_SOURCE_DIR}/trelmo/app/linux)

install(FILES ${linux}/scorvale.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        RENAME example.scorvale.Scorvale.metainfo.xml)
install(FILES ${linux}/copyright DESTINATION ${SCORVALE_DOC_DIR})
# Debian wants the changelog compressed, without a time stamp.
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
                   COMMAND gzip -9 -n -c ${linux}/changelog > ${changelog_gz}
                   DEPENDS ${linux}/changelog VERBATIM)
add_custom_target(scorvale_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${SCORVALE_DOC_DIR})

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT deb_arch)
  set(deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scorvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "The Scorvale Team")
set(CPACK_PACKAGE_CONTACT "The Scorvale Team <team@scorvale.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "golf league scores and handicaps")
# The synopsis is the summary above; cpack indents this text and marks its empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Scorvale keeps the games of a golf league's players and works out every
game's handicap index, course handicap and net score. It keeps the season's
and the day's low scores, prints player score reports, exchanges scores
with spreadsheets as CSV files and charts a player's handicap.

trelmo is the desktop program; trelmo-cli works on league files from the
command line.")
set(CPACK_DEBIAN_FILE_NAME scorvale_${PROJECT_VERSION}_${deb_arch}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.scorvale.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window system plugin at run time; no linked library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package manager removes a package's files; the uninstall script of a
# plain installation stays out of it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
