# The browser build's page (included by the top CMakeLists.txt under
# Emscripten): the game linked with Asyncify, the two archives of the
# desktop build (its sounds made smaller) and the DejaVu fonts packed beside
# it, and the page itself.
set(SKYRATTLER_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The desktop build folder holding the archives")
set(SKYRATTLER_WEB_PACKS "" CACHE PATH "A folder of mission packs (*.srm) to place beside the archives")
set(SKYRATTLER_WEB_OUT "${CMAKE_BINARY_DIR}/.." CACHE PATH "Where the page is written")
get_filename_component(WEB_OUT "${SKYRATTLER_WEB_OUT}" ABSOLUTE)

set(PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
# The faces the game chooses (font_faces.cpp): the fixed face is never
# heavy, so its bold file stays out. Each is cut to the characters the game
# draws, and the sounds are carried as Ogg Vorbis, both by Debian's python
# (python3-fonttools, vorbis-tools).
set(WEB_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf)
set(WEB_PYTHON /usr/bin/python3)
set(PACKAGE_INPUTS ${SKYRATTLER_NATIVE_BUILD}/graphics.qpk ${SKYRATTLER_NATIVE_BUILD}/sound.qpk
    ${CMAKE_SOURCE_DIR}/tools/web_sounds.py ${CMAKE_SOURCE_DIR}/tools/web_fonts.py ${CMAKE_SOURCE_DIR}/tools/hear_voices.py)
set(PACKAGE_COPIES
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_DIR}/skyrattler ${PACKAGE_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${SKYRATTLER_NATIVE_BUILD}/graphics.qpk ${PACKAGE_DIR}/skyrattler/
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web_sounds.py ${SKYRATTLER_NATIVE_BUILD}/sound.qpk
          ${PACKAGE_DIR}/skyrattler/sound.qpk)
foreach(font ${WEB_FONTS})
  list(APPEND PACKAGE_INPUTS ${FONT_DIR}/${font})
  list(APPEND PACKAGE_COPIES COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web_fonts.py ${FONT_DIR}/${font}
       ${PACKAGE_DIR}/fonts/${font})
endforeach()
if(SKYRATTLER_WEB_PACKS)
  file(GLOB WEB_PACK_FILES ${SKYRATTLER_WEB_PACKS}/*.srm)
  foreach(pack ${WEB_PACK_FILES})
    list(APPEND PACKAGE_INPUTS ${pack})
    list(APPEND PACKAGE_COPIES COMMAND ${CMAKE_COMMAND} -E copy ${pack} ${PACKAGE_DIR}/skyrattler/)
  endforeach()
endif()
add_custom_command(OUTPUT ${PACKAGE_DIR}/stamp ${PACKAGE_COPIES}
  COMMAND ${CMAKE_COMMAND} -E touch ${PACKAGE_DIR}/stamp
  DEPENDS ${PACKAGE_INPUTS}
  COMMENT "Gathering the archives and fonts for the page")
add_custom_target(web_package DEPENDS ${PACKAGE_DIR}/stamp)

add_dependencies(skyrattler web_package)
set_target_properties(skyrattler PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
# Asyncify lets the game's waits and presents hand the thread back to the
# page without turning the game inside out. The fonts lie where the desktop
# finds them, so that both name the same files.
target_link_options(skyrattler PRIVATE
  -fexceptions
  -sDISABLE_EXCEPTION_CATCHING=0
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8
  # What the page's touch controls and replay list call (src/program/page_web.cpp),
  # and the score board's choice and answers (src/program/scores_page_web.cpp,
  # src/platform/submit_web.cpp).
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_SkyrattlerHoldKey,_SkyrattlerTapKey,_SkyrattlerPointerPress,_SkyrattlerScreen,_SkyrattlerStateDump,_SkyrattlerReplayList,_SkyrattlerUseScoresServer,_SkyrattlerSubmitAnswer
  -sENVIRONMENT=web
  # SDL's own JavaScript calls these two helpers of Emscripten's library.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PACKAGE_DIR}/skyrattler@/skyrattler"
  "SHELL:--preload-file ${PACKAGE_DIR}/fonts@${FONT_DIR}")
set_property(TARGET skyrattler APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${PACKAGE_DIR}/stamp)

set(PAGE_FILES ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/page.css
  ${CMAKE_SOURCE_DIR}/web/touch.js ${CMAKE_SOURCE_DIR}/web/replays.js ${CMAKE_SOURCE_DIR}/web/scores.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)
set(ICON_DIR ${SKYRATTLER_NATIVE_BUILD}/assets-generated/icons)
set(PAGE_ICONS ${ICON_DIR}/64x64/skyrattler.png ${ICON_DIR}/192x192/skyrattler.png ${ICON_DIR}/512x512/skyrattler.png)
add_custom_command(OUTPUT ${WEB_OUT}/index.html ${WEB_OUT}/icon.png ${WEB_OUT}/icon-192.png ${WEB_OUT}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PAGE_FILES} ${WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E copy ${ICON_DIR}/64x64/skyrattler.png ${WEB_OUT}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${ICON_DIR}/192x192/skyrattler.png ${WEB_OUT}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${ICON_DIR}/512x512/skyrattler.png ${WEB_OUT}/icon-512.png
  DEPENDS ${PAGE_FILES} ${PAGE_ICONS}
  COMMENT "Writing the page")
add_custom_target(web_page ALL DEPENDS ${WEB_OUT}/index.html ${WEB_OUT}/icon.png)

# The service worker names its cache after the bytes of every file above,
# so it is written last.
add_custom_command(OUTPUT ${WEB_OUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_OUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
    -P ${CMAKE_SOURCE_DIR}/web/worker.cmake
  DEPENDS skyrattler ${WEB_OUT}/index.html ${WEB_OUT}/icon.png ${CMAKE_SOURCE_DIR}/web/sw.js
    ${CMAKE_SOURCE_DIR}/web/worker.cmake
  COMMENT "Writing the page's service worker")
add_custom_target(web_worker ALL DEPENDS ${WEB_OUT}/sw.js)
# Every file of the page also compressed ahead of time (.br and .gz beside
# it), for a server that sends them by the browser's Accept-Encoding.
add_custom_target(web_precompressed ALL
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${WEB_OUT} -P ${CMAKE_SOURCE_DIR}/web/precompress.cmake
  COMMENT "Compressing the page's files")
add_dependencies(web_precompressed skyrattler web_page web_worker)
