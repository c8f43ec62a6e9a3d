# The browser build's libraries: SDL2, SDL2_mixer, SDL2_ttf, SDL2_image and
# FreeType, built from Debian's sources by scripts/web.sh into a prefix.
set(SKYRATTLER_WEB_PREFIX "" CACHE PATH "Where the web builds of SDL2 and its companions are installed")

set(WEB_LIBS
  ${SKYRATTLER_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${SKYRATTLER_WEB_PREFIX}/lib/libSDL2_ttf.a
  ${SKYRATTLER_WEB_PREFIX}/lib/libSDL2_image.a
  ${SKYRATTLER_WEB_PREFIX}/lib/libfreetype.a
  ${SKYRATTLER_WEB_PREFIX}/lib/libSDL2.a)
foreach(lib ${WEB_LIBS})
  if(NOT EXISTS ${lib})
    message(FATAL_ERROR "${lib} is missing: build the web libraries with scripts/web.sh")
  endif()
endforeach()

# C++ exceptions carry the game's error reports, so they are caught in the
# browser too.
add_compile_options(-fexceptions)
add_library(skyr_web_libraries INTERFACE)
target_include_directories(skyr_web_libraries INTERFACE
  ${SKYRATTLER_WEB_PREFIX}/include/SDL2 ${SKYRATTLER_WEB_PREFIX}/include)
target_link_libraries(skyr_web_libraries INTERFACE ${WEB_LIBS})
