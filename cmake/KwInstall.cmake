# `cmake --install build --prefix PREFIX`: the programs in PREFIX/bin, their
# files in PREFIX/share/kurswerk (the maps in its MAP folder), the manual pages
# in PREFIX/share/man/man1. The program finds PREFIX/share/kurswerk from its
# own location (PREFIX/bin/kurswerk). The maps are installed read-only: users
# run on them, their own settings go to their configuration directory.
include(GNUInstallDirs)
set(KW_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kurswerk)
set(KW_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/data)

foreach(program kurswerk kwroute kwmap kwhelp)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(KW_READ_ONLY OWNER_READ GROUP_READ WORLD_READ)
install(FILES
          ${KW_DATA_BUILD_DIR}/kwdata.MAP ${KW_DATA_BUILD_DIR}/kwdata.GEO ${KW_DATA_BUILD_DIR}/kwdata.CHG
          ${KW_DATA_BUILD_DIR}/kwdata.IDX ${KW_DATA_BUILD_DIR}/kwdata.HLP
          ${KW_DATA_BUILD_DIR}/BAYREUTH.MAP ${KW_DATA_BUILD_DIR}/BAYREUTH.GEO
          ${KW_DATA_BUILD_DIR}/BAYREUTH.IDX ${KW_DATA_BUILD_DIR}/BAYREUTH.HLP
        DESTINATION ${KW_INSTALL_DATA_DIR}/MAP
        PERMISSIONS ${KW_READ_ONLY})
if(EXISTS ${PROJECT_SOURCE_DIR}/data/help)
  install(FILES ${KW_DATA_BUILD_DIR}/KURSWERK.IDX ${KW_DATA_BUILD_DIR}/KURSWERK.HLP
          DESTINATION ${KW_INSTALL_DATA_DIR} PERMISSIONS ${KW_READ_ONLY})
endif()
# The attribution of the map data.
install(FILES ${PROJECT_SOURCE_DIR}/data/NOTICE DESTINATION ${KW_INSTALL_DATA_DIR} PERMISSIONS ${KW_READ_ONLY})

file(GLOB KW_MAN_PAGES ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${KW_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
