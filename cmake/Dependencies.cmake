# Every dependency is a Debian package installed by scripts/setup.sh.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(benchmark QUIET)
# The window, input, sound and GL context; OpenGL ES 3.0 through libepoxy; stb's one-file
# font rasteriser and PNG writer.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
