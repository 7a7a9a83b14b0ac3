# Every dependency is a Debian package installed by scripts/setup.sh.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The single-precision build: the headers must match the library, and bullet-float64 (built with
# BT_USE_DOUBLE_PRECISION) would link but lay its classes out differently.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(benchmark QUIET)
