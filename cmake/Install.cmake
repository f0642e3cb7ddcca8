# Install rules: `cmake --install build --prefix P` (or the Debian package)
# puts the programs in P/bin, the shipped plug-ins below P/lib/.../qdg and the
# read-only resources in P/share/qdg. The programs find both relative to
# themselves and write only in the user's folders.

install(TARGETS qdg-cli qdg-matrixgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS groupspread LIBRARY DESTINATION ${QDG_INSTALL_PLUGINDIR}/Com/Flt)
if(QDG_WITH_UI)
    install(TARGETS qdg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS fixturedesk LIBRARY DESTINATION ${QDG_INSTALL_PLUGINDIR}/Com/Func)
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${QDG_INSTALL_SHAREDIR})

# The league results the first start builds the demo database from (public
# domain), read from the shared data folder when it is at hand.
set(QDG_FOOTBALL_DIR ${CMAKE_SOURCE_DIR}/../shared/data/football CACHE PATH "League results shipped for the demo")
if(EXISTS ${QDG_FOOTBALL_DIR}/matches.csv)
    install(FILES ${QDG_FOOTBALL_DIR}/matches.csv ${QDG_FOOTBALL_DIR}/leagues.csv ${QDG_FOOTBALL_DIR}/README.md
            DESTINATION ${QDG_INSTALL_SHAREDIR}/football)
endif()

# The desktop: the menu entry, the AppStream description, the icon and the
# types of the program's own files (a double click opens them in qdg).
if(QDG_WITH_UI)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/qdg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/net.qxnet.qdg.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/qdg.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/qdg-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME qdg.xml)
endif()

# The Debian package (`scripts/package`): installed under /usr, dependencies
# from the libraries the programs link (dpkg-shlibdeps) and the Chinese font
# the windows draw with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qdg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "qdg maintainers <qdg@qxnet.example>")
set(CPACK_PACKAGE_VENDOR qxnet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bets for four-match football goal pools")
set(CPACK_PACKAGE_DESCRIPTION "A ticket line of the goal pools forecasts the goals of each side in four
matches. qdg turns a compound bet into single bets (plain expansion, banker
and drag picks, covering matrices), runs a chain of filters with tolerances,
and pages, edits, sorts, shrinks, saves, validates and buys the bets that
remain. Draws, fixtures, odds and media tips are kept in a local database
with statistics over past draws.

The package holds the window program qdg, the command-line tool qdg-cli and
qdg-matrixgen, which builds the covering matrices.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://data.qxnet.example/qdg/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
