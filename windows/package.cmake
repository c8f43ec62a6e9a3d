# The Windows zip (included by the top CMakeLists.txt for a Windows build):
# the one static skyrattler.exe, the two archives of the desktop build, the
# DejaVu faces in fonts/, README.txt for players and the licence texts of
# every library linked in. `cmake --build . --target windows_zip` writes
# dist/skyrattler-VERSION-win64.zip in the source folder.
set(SKYRATTLER_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The desktop build folder holding the archives")
set(ZIP_NAME skyrattler-${PROJECT_VERSION}-win64)
set(ZIP_DIR ${CMAKE_BINARY_DIR}/zip/${ZIP_NAME})
set(ZIP_FILE ${CMAKE_SOURCE_DIR}/dist/${ZIP_NAME}.zip)
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
set(ZIP_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf)
set(ZIP_ARCHIVES ${SKYRATTLER_NATIVE_BUILD}/graphics.qpk ${SKYRATTLER_NATIVE_BUILD}/sound.qpk)

# The faces beside the executable in the build folder too, where the tests
# run it.
set(FONT_COPIES COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts)
foreach(font ${ZIP_FONTS})
  list(APPEND FONT_COPIES COMMAND ${CMAKE_COMMAND} -E copy ${FONT_DIR}/${font} ${CMAKE_BINARY_DIR}/fonts/)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf ${FONT_COPIES}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZIP_ARCHIVES} ${CMAKE_BINARY_DIR}/
  DEPENDS ${ZIP_ARCHIVES}
  COMMENT "Copying the faces and archives beside the Windows game")
add_custom_target(windows_faces ALL DEPENDS ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)

add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}/licences
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:skyrattler> ${ZIP_ARCHIVES} ${ZIP_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/fonts ${ZIP_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/windows/README.txt ${ZIP_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SKYRATTLER_WINDOWS_PREFIX}/licences ${ZIP_DIR}/licences
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright ${ZIP_DIR}/licences/dejavu-fonts.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip zip -qr -X ${ZIP_FILE} ${ZIP_NAME}
  DEPENDS skyrattler windows_faces
  COMMENT "Writing dist/${ZIP_NAME}.zip")
