# The browser build's page, included by src/app/CMakeLists.txt after the `bananorbit` target
# (see cmake/Web.cmake).
set(site ${CMAKE_BINARY_DIR}/site)
set(fonts_dir /usr/share/fonts/truetype)
set(web_fonts ${fonts_dir}/noto/NotoSans-Regular.ttf ${fonts_dir}/noto/NotoSansArabic-Regular.ttf
  ${fonts_dir}/noto/NotoSansThai-Regular.ttf)
set(cjk_font ${fonts_dir}/droid/DroidSansFallbackFull.ttf)
foreach(font ${web_fonts} ${cjk_font})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "the browser build needs ${font} (Debian's fonts-noto-core and fonts-droid-fallback)")
  endif()
endforeach()
# The preloaded files: the assets, the fonts and fontconfig's configuration, staged together.
set(stage ${CMAKE_BINARY_DIR}/preload)
file(MAKE_DIRECTORY ${stage}/fonts ${stage}/etc/fonts)
file(COPY ${web_fonts} DESTINATION ${stage}/fonts)
file(COPY ${CMAKE_SOURCE_DIR}/tools/web/fonts.conf DESTINATION ${stage}/etc/fonts)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

target_link_options(bananorbit PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=1 -sDISABLE_EXCEPTION_CATCHING=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  -lidbfs.js -lopenal
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${stage}/fonts@/fonts"
  "SHELL:--preload-file ${stage}/etc@/etc")
set_property(TARGET bananorbit APPEND PROPERTY LINK_DEPENDS ${asset_files} ${web_fonts}
  ${CMAKE_SOURCE_DIR}/tools/web/fonts.conf)
# The site: the program's files, the CJK font, the page, and each file compressed beside it.
set(out $<TARGET_FILE_DIR:bananorbit>)
add_custom_command(OUTPUT ${site}/index.html ${site}/sizes.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${out}/bananorbit.js ${out}/bananorbit.wasm ${out}/bananorbit.data ${site}/
  COMMAND ${CMAKE_COMMAND} -E copy ${cjk_font} ${site}/fonts/
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/page.py ${CMAKE_SOURCE_DIR}/tools/web/index.html
    ${site}/index.html ${PROJECT_VERSION}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/sizes.py ${site}
  DEPENDS bananorbit ${CMAKE_SOURCE_DIR}/tools/web/index.html ${CMAKE_SOURCE_DIR}/tools/web/page.py
    ${CMAKE_SOURCE_DIR}/tools/web/sizes.py
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site}/index.html)

# The seams' own tests, compiled to WebAssembly and run in a page of their own (a site beside
# the game's, served only by the tests: tests/web/run.js).
set(seams_site ${CMAKE_BINARY_DIR}/seams-site)
# A small document for the download checks to fetch.
file(WRITE ${seams_site}/sizes.json "{\"firstVisitBrotli\": 0}\n")
add_executable(web_seam_tests ${CMAKE_SOURCE_DIR}/tests/web/seams/SeamsTest.cpp)
target_link_libraries(web_seam_tests PRIVATE game platform platform_sdl PkgConfig::SDL2_LINKED bananorbit_warnings)
target_link_options(web_seam_tests PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sDISABLE_EXCEPTION_CATCHING=0 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -lopenal)
add_custom_command(TARGET web_seam_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${seams_site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:web_seam_tests>/web_seam_tests.js
    $<TARGET_FILE_DIR:web_seam_tests>/web_seam_tests.wasm ${CMAKE_SOURCE_DIR}/tests/web/seams/seams.html ${seams_site}/
  VERBATIM)
