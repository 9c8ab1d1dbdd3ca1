/*
 * Finds libraries and their functions by name, in the manner of dlopen and dlsym, but from fixed
 * tables of functions linked into the program. LinkedLibrary turns a file name into an opaque
 * handle, which points at a row of kLibraries, and LinkedSymbol searches that row's table. The
 * tables are constant and live as long as the program, so handles need no release. A function is
 * found only if it has a row here, so code that looks up another one needs a new entry.
 */
#include "platform/web/LinkedLibraries.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <fribidi.h>

#include <cstring>
#include <string_view>

namespace platform::web {
namespace {

// The address loses its signature, so the caller must cast it back to the function's exact type;
// WebAssembly traps an indirect call made with a different one.
struct Symbol {
  const char* name;
  void* address;
};

struct Library {
  const char* stem;  // the file name up to ".so" or its version ("libSDL2_ttf-2.0")
  const Symbol* symbols;
  std::size_t count;
};

// Name and address come from one token, so they cannot drift apart. Taking the address also makes
// the linker keep the function.
#define BANANORBIT_SYMBOL(f) \
  Symbol { #f, reinterpret_cast < void*>(&f) }

const Symbol kTtf[] = {
    BANANORBIT_SYMBOL(TTF_CloseFont),
    BANANORBIT_SYMBOL(TTF_FontAscent),
    BANANORBIT_SYMBOL(TTF_FontLineSkip),
    BANANORBIT_SYMBOL(TTF_GetFreeTypeVersion),
    BANANORBIT_SYMBOL(TTF_GetHarfBuzzVersion),
    BANANORBIT_SYMBOL(TTF_GlyphIsProvided32),
    BANANORBIT_SYMBOL(TTF_Init),
    BANANORBIT_SYMBOL(TTF_Linked_Version),
    BANANORBIT_SYMBOL(TTF_OpenFontIndex),
    BANANORBIT_SYMBOL(TTF_OpenFontIndexRW),
    BANANORBIT_SYMBOL(TTF_Quit),
    BANANORBIT_SYMBOL(TTF_RenderUTF8_Blended),
    BANANORBIT_SYMBOL(TTF_SetFontDirection),
    BANANORBIT_SYMBOL(TTF_SetFontScriptName),
    BANANORBIT_SYMBOL(TTF_SizeUTF8),
};
const Symbol kImage[] = {
    BANANORBIT_SYMBOL(IMG_Load),
    BANANORBIT_SYMBOL(IMG_LoadSizedSVG_RW),
    BANANORBIT_SYMBOL(IMG_SavePNG),
};
// The al and alc functions share one table because both are looked up in the same library.
const Symbol kOpenAl[] = {
    BANANORBIT_SYMBOL(alBufferData),
    BANANORBIT_SYMBOL(alDeleteBuffers),
    BANANORBIT_SYMBOL(alDeleteSources),
    BANANORBIT_SYMBOL(alGenBuffers),
    BANANORBIT_SYMBOL(alGenSources),
    BANANORBIT_SYMBOL(alGetError),
    BANANORBIT_SYMBOL(alGetSourcei),
    BANANORBIT_SYMBOL(alSource3f),
    BANANORBIT_SYMBOL(alSourcePause),
    BANANORBIT_SYMBOL(alSourcePlay),
    BANANORBIT_SYMBOL(alSourceQueueBuffers),
    BANANORBIT_SYMBOL(alSourceRewind),
    BANANORBIT_SYMBOL(alSourceStop),
    BANANORBIT_SYMBOL(alSourceUnqueueBuffers),
    BANANORBIT_SYMBOL(alSourcef),
    BANANORBIT_SYMBOL(alSourcei),
    BANANORBIT_SYMBOL(alcCloseDevice),
    BANANORBIT_SYMBOL(alcCreateContext),
    BANANORBIT_SYMBOL(alcDestroyContext),
    BANANORBIT_SYMBOL(alcGetIntegerv),
    BANANORBIT_SYMBOL(alcGetString),
    BANANORBIT_SYMBOL(alcIsExtensionPresent),
    BANANORBIT_SYMBOL(alcMakeContextCurrent),
    BANANORBIT_SYMBOL(alcOpenDevice),
};
const Symbol kFontconfig[] = {
    BANANORBIT_SYMBOL(FcConfigSubstitute), BANANORBIT_SYMBOL(FcDefaultSubstitute),
    BANANORBIT_SYMBOL(FcFontMatch),        BANANORBIT_SYMBOL(FcPatternAddBool),
    BANANORBIT_SYMBOL(FcPatternAddString), BANANORBIT_SYMBOL(FcPatternCreate),
    BANANORBIT_SYMBOL(FcPatternDestroy),   BANANORBIT_SYMBOL(FcPatternGetInteger),
    BANANORBIT_SYMBOL(FcPatternGetString),
};
const Symbol kFribidi[] = {
    BANANORBIT_SYMBOL(fribidi_get_bidi_types),
    BANANORBIT_SYMBOL(fribidi_get_bracket_types),
    BANANORBIT_SYMBOL(fribidi_get_joining_types),
    BANANORBIT_SYMBOL(fribidi_get_par_embedding_levels_ex),
    BANANORBIT_SYMBOL(fribidi_join_arabic),
    BANANORBIT_SYMBOL(fribidi_reorder_line),
    BANANORBIT_SYMBOL(fribidi_shape),
};

#undef BANANORBIT_SYMBOL

// The counts come from the arrays themselves, so adding a row to a table needs no change here.
const Library kLibraries[] = {
    {"libSDL2_ttf-2.0", kTtf, std::size(kTtf)},    {"libSDL2_image-2.0", kImage, std::size(kImage)},
    {"libopenal", kOpenAl, std::size(kOpenAl)},    {"libfontconfig", kFontconfig, std::size(kFontconfig)},
    {"libfribidi", kFribidi, std::size(kFribidi)},
};

}  // namespace

// The name must not be null. It is a bare file name: one with a folder in front matches no stem.
void* LinkedLibrary(const char* soname) {
  const std::string_view name(soname);
  for (const Library& library : kLibraries) {
    const std::string_view stem(library.stem);
    // "libSDL2_ttf-2.0.so.0" matches: its first 15 characters are the stem, the next three are
    // ".so", and the rest is ignored. A name shorter than the stem fails the first test, which
    // keeps the second substr from throwing for a start past the end.
    if (name.substr(0, stem.size()) == stem && name.substr(stem.size(), 3) == ".so")
      return const_cast<Library*>(&library);
  }
  return nullptr;
}

// The handle must come from LinkedLibrary and not be null, since it is dereferenced at once.
void* LinkedSymbol(void* library, const char* symbol) {
  const auto* lib = static_cast<const Library*>(library);
  for (std::size_t i = 0; i < lib->count; ++i) {
    if (std::strcmp(lib->symbols[i].name, symbol) == 0) return lib->symbols[i].address;
  }
  // Null means the name has no row in this library's table; the other libraries are not searched.
  return nullptr;
}

}  // namespace platform::web
