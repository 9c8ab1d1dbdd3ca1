#pragma once

// The browser build's answer to opening a library late: the libraries are linked into the page,
// and each one's functions are found by name in a table of what was linked.
namespace platform::web {

// A handle for the library with this file name ("libSDL2_ttf-2.0.so.0"), or null when the
// browser build does not have it (libcurl and GIO: the page has the browser's own answers).
void* LinkedLibrary(const char* soname);
// The function `symbol` of that library; null when the table does not hold it.
void* LinkedSymbol(void* library, const char* symbol);

}  // namespace platform::web
