# The web build of the game: build/web/ holds the page, its script, the WebAssembly program, the
# packed assets (the source tree's assets; the navmesh, pictures and sounds the desktop build
# made), the web app manifest with its icons and the service worker that keeps an offline copy.
#   ANTLER_WEB_NAVMESH  the navmesh antler-bake made (scripts/web.sh builds it natively)
#   ANTLER_WEB_PICTURES the pictures antler-pictures painted
#   ANTLER_WEB_SOUNDS   the sounds antler-sound-pack packed as Ogg Vorbis, with their manifest
#   ANTLER_WEB_GLYPHS   the folder of the font atlas antler-font-bake baked
#   ANTLER_WEB_ICONS    the folder antler-web-icons drew the icons into
#   ANTLER_WEB_SITE_DIR where the site goes (default build/web beside the build folder)
foreach(input ANTLER_WEB_NAVMESH ANTLER_WEB_PICTURES ANTLER_WEB_SOUNDS ANTLER_WEB_GLYPHS ANTLER_WEB_ICONS)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "${input} (\"${${input}}\") does not exist: scripts/web.sh makes it with the desktop build")
  endif()
endforeach()
if(NOT ANTLER_WEB_SITE_DIR)
  set(ANTLER_WEB_SITE_DIR "${PROJECT_SOURCE_DIR}/build/web")
endif()
set(web "${PROJECT_SOURCE_DIR}/web")

add_executable(antler-ridge main.cpp web_page.cpp audio_out.cpp headless_runner.cpp data_folder.cpp window_runner.cpp window_session.cpp camera_shots.cpp scripted_input.cpp device_probe.cpp game_assets.cpp
  game_build_list.cpp play_session.cpp camera_director.cpp start_clock.cpp store_owner.cpp exit_signals.cpp progress_notice.cpp)
target_include_directories(antler-ridge PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(antler-ridge PRIVATE ANTLER_ASSET_DIR="${ANTLER_RUNTIME_ASSET_DIR}"
  ANTLER_PICTURE_DIR="${ANTLER_PICTURE_DIR}" ANTLER_GLYPH_DIR="${ANTLER_GLYPH_DIR}")
# The page's calls into JavaScript are emscripten's macros: `$0` names their arguments.
set_source_files_properties(web_page.cpp PROPERTIES COMPILE_OPTIONS
  "-Wno-dollar-in-identifier-extension;-Wno-gnu-zero-variadic-macro-arguments")
target_link_libraries(antler-ridge PRIVATE antler_game antler_warnings nlohmann_json::nlohmann_json)
set_target_properties(antler-ridge PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${ANTLER_WEB_SITE_DIR}")
set(exported _main _antler_page_hidden _antler_back _antler_set_online _antler_prefs_json _antler_button_rect)
# The phone's services: the upright card's pause, the tilt as look movement, and their state for tests.
list(APPEND exported _antler_page_portrait _antler_tilt _antler_device_json)
list(JOIN exported "," exported)
target_link_options(antler-ridge PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=${exported}
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,ccall,addRunDependency,removeRunDependency
  -sENVIRONMENT=web
  # SDL2 built from Debian's source (not emscripten's own port) needs the library functions the
  # port would have asked for; listed in a file, since a `$` does not survive CMake and the shell.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl_library_functions.txt"
  # emcc 3.1.6's HTML minifier is not packaged with it, and its step fails at link.
  -sMINIFY_HTML=0
  --shell-file "${web}/shell.html"
  # The font is not downloaded: the page draws text from the baked atlas, and the pictures
  # that show text were painted with it at build time.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/fonts/*"
  "SHELL:--preload-file ${ANTLER_WEB_NAVMESH}@/assets/map.navmesh"
  "SHELL:--preload-file ${ANTLER_WEB_PICTURES}@/assets/pictures"
  "SHELL:--preload-file ${ANTLER_WEB_SOUNDS}@/assets/sounds"
  "SHELL:--preload-file ${ANTLER_WEB_GLYPHS}@/assets/glyphs")
set_property(TARGET antler-ridge APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/sdl_library_functions.txt" "${ANTLER_WEB_NAVMESH}")

# The files around the program, and the service worker listing them all under a version taken
# from the program's and the assets' contents, so a new build replaces the offline copy.
# Debian's own python3 first: python3-brotli is installed for it, and the machine's python3 on
# the PATH may be another build.
find_program(ANTLER_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ANTLER_PYTHON python3 REQUIRED)
add_custom_command(TARGET antler-ridge POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${ANTLER_WEB_SITE_DIR} -DWEB=${web} -DICONS=${ANTLER_WEB_ICONS}
          -DPYTHON=${ANTLER_PYTHON} -DPRECOMPRESS=${PROJECT_SOURCE_DIR}/scripts/web/precompress.py
          -P ${PROJECT_SOURCE_DIR}/cmake/WebSiteFiles.cmake
  VERBATIM)
