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
