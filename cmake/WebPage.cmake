# The browser build's page, included by src/app/CMakeLists.txt after the `bananorbit` target
# (see cmake/Web.cmake).
set(site ${CMAKE_BINARY_DIR}/site)
set(fonts_dir /usr/share/fonts/truetype)
set(web_fonts ${fonts_dir}/noto/NotoSans-Regular.ttf ${fonts_dir}/noto/NotoSansArabic-Regular.ttf
  ${fonts_dir}/noto/NotoSansThai-Regular.ttf)
# Chinese and Japanese from Droid Sans Fallback, Korean from NanumGothic (the former has no Hangul).
set(cjk_fonts ${fonts_dir}/droid/DroidSansFallbackFull.ttf ${fonts_dir}/nanum/NanumGothic.ttf)
foreach(font ${web_fonts} ${cjk_fonts})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "the browser build needs ${font} (Debian's fonts-noto-core, fonts-droid-fallback and fonts-nanum)")
  endif()
endforeach()
# The preloaded files: the assets, the fonts (cut down to the characters the game can show) and
# fontconfig's configuration, staged together.
set(stage ${CMAKE_BINARY_DIR}/preload)
file(MAKE_DIRECTORY ${stage}/fonts ${stage}/etc/fonts)
file(COPY ${CMAKE_SOURCE_DIR}/tools/web/fonts.conf DESTINATION ${stage}/etc/fonts)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# The code's own texts (the stand-ins' words in every language) count for the fonts too.
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
set(staged_fonts)
foreach(font ${web_fonts})
  get_filename_component(font_name ${font} NAME)
  list(APPEND staged_fonts ${stage}/fonts/${font_name})
endforeach()
add_custom_command(OUTPUT ${staged_fonts}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${CMAKE_SOURCE_DIR}/assets ${stage}/fonts ${web_fonts}
    --sources ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${asset_files} ${web_fonts} ${text_sources}
  VERBATIM)
# The CJK font serves only the Chinese, Japanese and Korean texts, and only those visits fetch it.
set(cjk_out ${site}/fonts/DroidSansFallbackFull.ttf ${site}/fonts/NanumGothic.ttf)
add_custom_command(OUTPUT ${cjk_out}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${CMAKE_SOURCE_DIR}/assets ${site}/fonts ${cjk_fonts}
    --cjk-files ja.xml,ko.xml,zh.xml --sources ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${asset_files} ${cjk_fonts} ${text_sources}
  VERBATIM)
add_custom_target(web_fonts DEPENDS ${staged_fonts} ${cjk_out})
add_dependencies(bananorbit web_fonts)

target_link_options(bananorbit PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=1 -sDISABLE_EXCEPTION_CATCHING=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  -lidbfs.js -lopenal
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${stage}/fonts@/fonts"
  "SHELL:--preload-file ${stage}/etc@/etc")
set_property(TARGET bananorbit APPEND PROPERTY LINK_DEPENDS ${asset_files} ${staged_fonts}
  ${CMAKE_SOURCE_DIR}/tools/web/fonts.conf)
# The site: the program's files, the CJK font, the page, and each file compressed beside it.
set(out $<TARGET_FILE_DIR:bananorbit>)
add_custom_command(OUTPUT ${site}/index.html ${site}/sizes.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${out}/bananorbit.js ${out}/bananorbit.wasm ${out}/bananorbit.data ${site}/
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/page.py ${CMAKE_SOURCE_DIR}/tools/web/index.html
    ${site}/index.html ${PROJECT_VERSION}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/sizes.py ${site}
  DEPENDS bananorbit ${cjk_out} ${CMAKE_SOURCE_DIR}/tools/web/index.html ${CMAKE_SOURCE_DIR}/tools/web/page.py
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
  -sDISABLE_EXCEPTION_CATCHING=0 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -lopenal
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/audio/klik.ogg@/klik.ogg")
add_custom_command(TARGET web_seam_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${seams_site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:web_seam_tests>/web_seam_tests.js
    $<TARGET_FILE_DIR:web_seam_tests>/web_seam_tests.wasm $<TARGET_FILE_DIR:web_seam_tests>/web_seam_tests.data
    ${CMAKE_SOURCE_DIR}/tests/web/seams/seams.html ${seams_site}/
  VERBATIM)

# The benchmark's floor: the smallest SDL2 page, built the same way (bench/web/bench.js).
set(bench_site ${CMAKE_BINARY_DIR}/bench-site)
add_executable(minimal_sdl_web ${CMAKE_SOURCE_DIR}/bench/web/minimal_sdl_web.c)
target_link_libraries(minimal_sdl_web PRIVATE PkgConfig::SDL2_LINKED)
target_link_options(minimal_sdl_web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
add_custom_command(TARGET minimal_sdl_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bench_site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:minimal_sdl_web>/minimal_sdl_web.js
    $<TARGET_FILE_DIR:minimal_sdl_web>/minimal_sdl_web.wasm ${CMAKE_SOURCE_DIR}/bench/web/minimal.html ${bench_site}/
  # Served compressed like the game's files, so that the two pages are compared alike.
  COMMAND brotli -f -q 11 ${bench_site}/minimal_sdl_web.js ${bench_site}/minimal_sdl_web.wasm
  VERBATIM)
