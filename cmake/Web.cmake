# The browser build, included by the top CMakeLists.txt when the compiler is emscripten's (the
# `web` preset; tools/web.sh sets PKG_CONFIG_LIBDIR to the prefix of libraries it built). Every
# library is linked (a page cannot open one late), there are no threads, and the output is a
# page in ${CMAKE_BINARY_DIR}/site: our own index.html, the program's .js and .wasm, the
# preloaded files (.data) and the CJK font beside them, fetched only for a language that needs it.

set(CMAKE_EXECUTABLE_SUFFIX ".js")
# libc++ 13 of this toolchain: C++ exceptions must be asked for, and its gaps in C++20 are filled
# by our own header (std::bit_cast, floating-point to_chars/from_chars, <coroutine>).
add_compile_options(-fexceptions)
# The coroutine types are libc++ 13's experimental ones under std (src/platform/web/include).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/include)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/LibcxxGaps.hpp>")
# Size first: the game's code is compiled for size (-Os), measured against -O2/-O3 (README).
set(BANANORBIT_WEB_OPT "-Os" CACHE STRING "optimisation of the browser build's code")
add_compile_options(${BANANORBIT_WEB_OPT})
add_link_options(${BANANORBIT_WEB_OPT})

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
# In a page everything is linked: SDL2 with SDL_image and SDL_ttf (FreeType, HarfBuzz), fontconfig,
# FriBidi and OpenAL (emscripten's, over Web Audio).
pkg_check_modules(SDL2_LINKED REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf fontconfig fribidi openal)
pkg_check_modules(SDL2_TTF REQUIRED SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED SDL2_image)
# The sound decoder: libvorbisfile alone (backend/web/VorbisClip.cpp), in the place of libsndfile.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal vorbisfile vorbis ogg)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# No threads in a page: the target exists so that the libraries can name it.
add_library(Threads::Threads INTERFACE IMPORTED)

add_subdirectory(src)
# The browser's side of the seams that every part of the platform library calls.
target_sources(platform PRIVATE src/platform/web/Browser.cpp src/platform/web/LinkedLibraries.cpp)
target_link_libraries(platform PRIVATE PkgConfig::SDL2_LINKED)
