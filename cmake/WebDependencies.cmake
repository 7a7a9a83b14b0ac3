# The web build's libraries, built with emscripten by scripts/web/deps.sh into ANTLER_WEB_DEPS,
# under the same target names the desktop build gets from pkg-config, so the layers' CMake
# files stay the same for both.
if(NOT ANTLER_WEB_DEPS OR NOT EXISTS "${ANTLER_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ANTLER_WEB_DEPS (\"${ANTLER_WEB_DEPS}\") is no finished web-deps folder: "
                      "build it with scripts/web/deps.sh (scripts/web.sh does)")
endif()
set(dep_include "${ANTLER_WEB_DEPS}/include")
set(dep_lib "${ANTLER_WEB_DEPS}/lib")

function(antler_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib IN LISTS arg_LIBS)
    list(APPEND files "${dep_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

antler_web_library(PkgConfig::SQLITE3 INCLUDE ${dep_include} LIBS sqlite3)
antler_web_library(PkgConfig::BULLET INCLUDE ${dep_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
antler_web_library(antler_recast INCLUDE ${dep_include}/recastnavigation LIBS DetourCrowd Detour Recast)
antler_web_library(PkgConfig::SDL2 INCLUDE ${dep_include} LIBS SDL2)
# WebGL 2 comes with the browser: no GL loader to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
# Header-only libraries, copied from the machine's Debian packages beside the built ones.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dep_include})
set(STB_INCLUDE_DIR ${dep_include}/stb)

# The C++20 routines' header emscripten's libc++ keeps under std::experimental.
add_library(antler_web_compat INTERFACE)
target_include_directories(antler_web_compat SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/engine/platform/web)
target_compile_options(antler_web_compat INTERFACE -Wno-deprecated-experimental-coroutine)
