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
string(TIMESTAMP build_time "%s" UTC)
add_custom_command(TARGET bananorbit POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:bananorbit>/bananorbit.js
    $<TARGET_FILE_DIR:bananorbit>/bananorbit.wasm $<TARGET_FILE_DIR:bananorbit>/bananorbit.data ${site}/
  COMMAND ${CMAKE_COMMAND} -E copy ${cjk_font} ${site}/fonts/
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/page.py ${CMAKE_SOURCE_DIR}/tools/web/index.html
    ${site}/index.html ${PROJECT_VERSION}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/sizes.py ${site}
  VERBATIM)
