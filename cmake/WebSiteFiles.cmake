# Puts the page's other files beside the built program and writes the service worker:
#   cmake -DSITE=<build/web> -DWEB=<source web/ folder> -DICONS=<icons folder>
#         -DPYTHON=<python3> -DPRECOMPRESS=<scripts/web/precompress.py> -P WebSiteFiles.cmake
file(COPY "${WEB}/page.js" "${WEB}/manifest.webmanifest" DESTINATION "${SITE}")
file(GLOB icons "${ICONS}/icon-*.png")
file(COPY ${icons} DESTINATION "${SITE}")

set(files "./" index.html page.js index.js index.wasm index.data manifest.webmanifest)
foreach(icon IN LISTS icons)
  get_filename_component(name "${icon}" NAME)
  list(APPEND files "${name}")
endforeach()
set(hashes "")
foreach(name IN LISTS files)
  if(NOT name STREQUAL "./")
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND hashes "${hash}")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ANTLER_WEB_VERSION)
list(TRANSFORM files PREPEND "'")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " ANTLER_WEB_FILES)
configure_file("${WEB}/sw.js.in" "${SITE}/sw.js" @ONLY)

# Each file that shrinks, also as X.gz and X.br beside it, for servers that send those
# (scripts/web/serve.py, or a static host set up as README.md says).
execute_process(COMMAND "${PYTHON}" "${PRECOMPRESS}" "${SITE}"
                COMMAND_ERROR_IS_FATAL ANY)
