# Every dependency is a Debian package installed by scripts/setup.sh.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(benchmark QUIET)
find_package(nlohmann_json 3 REQUIRED)
