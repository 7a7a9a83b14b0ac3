# Every dependency is a Debian package installed by scripts/setup.sh; the web build's are built
# from Debian's source packages by scripts/web/deps.sh.
if(ANTLER_WEB)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The single-precision build: the headers must match the library, and bullet-float64 (built with
# BT_USE_DOUBLE_PRECISION) would link but lay its classes out differently.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(benchmark QUIET)
find_package(nlohmann_json 3 REQUIRED)

# Recast/Detour ship neither a pkg-config file nor a CMake package in Debian: find them by hand.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(antler_recast INTERFACE)
target_include_directories(antler_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(antler_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# The window, input, sound and GL context; OpenGL ES 3.0 through libepoxy; stb's one-file
# font rasteriser and PNG writer.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Ogg Vorbis writing, for the tool that packs the web build's sounds (the game reads them with
# stb_vorbis).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# zlib at its best level packs the web build's navmesh and font atlas (stb inflates them).
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
