# The Windows build's libraries: SDL2, SDL2_mixer, SDL2_ttf, SDL2_image and
# FreeType, built static from Debian's sources by scripts/windows.sh into a
# prefix. SDL2's own CMake package brings the Windows system libraries it
# needs; the companions are linked as plain archives, since their packages
# ask for image and sound libraries that these builds do without.
set(SKYRATTLER_WINDOWS_PREFIX "" CACHE PATH "Where the Windows builds of SDL2 and its companions are installed")
list(PREPEND CMAKE_FIND_ROOT_PATH ${SKYRATTLER_WINDOWS_PREFIX})
find_package(SDL2 REQUIRED CONFIG)

set(WINDOWS_LIBS
  ${SKYRATTLER_WINDOWS_PREFIX}/lib/libSDL2_mixer.a
  ${SKYRATTLER_WINDOWS_PREFIX}/lib/libSDL2_ttf.a
  ${SKYRATTLER_WINDOWS_PREFIX}/lib/libSDL2_image.a
  ${SKYRATTLER_WINDOWS_PREFIX}/lib/libfreetype.a)
foreach(lib ${WINDOWS_LIBS})
  if(NOT EXISTS ${lib})
    message(FATAL_ERROR "${lib} is missing: build the Windows libraries with scripts/windows.sh")
  endif()
endforeach()

# SDL's main() stand-in is not used: the game reads the wide command line
# itself. Everything, the compiler's own run-time included, is linked into
# the one executable, so the zip needs no DLLs.
# The POSIX forms of the C library's re-entrant time functions (gmtime_r)
# are the run-time's inline ones.
add_compile_definitions(SDL_MAIN_HANDLED UNICODE _UNICODE _POSIX_THREAD_SAFE_FUNCTIONS)
add_link_options(-static)
add_library(skyr_windows_libraries INTERFACE)
target_include_directories(skyr_windows_libraries INTERFACE ${SKYRATTLER_WINDOWS_PREFIX}/include/SDL2)
# WinHTTP sends the score submissions.
target_link_libraries(skyr_windows_libraries INTERFACE ${WINDOWS_LIBS} SDL2::SDL2-static winhttp)
