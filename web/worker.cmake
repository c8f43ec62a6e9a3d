# Writes the page's service worker from web/sw.js: the list of the page's
# files and a hash of their bytes, which names the worker's cache, so that
# every build whose files differ is a new worker. Run by the web build and
# by the browser test (which rebuilds a copy of the page):
#   cmake -DSITE=DIR -DTEMPLATE=web/sw.js -P web/worker.cmake
set(PAGE_FILES index.html page.js storage.js page.css touch.js replays.js scores.js manifest.webmanifest icon.png icon-192.png icon-512.png
  skyrattler.js skyrattler.wasm skyrattler.data)
set(hashes "")
set(quoted "")
foreach(name ${PAGE_FILES})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "${SITE}/${name} is missing: the page is not whole")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 BUILD_HASH "${hashes}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
string(REPLACE ";" ", " PAGE_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
