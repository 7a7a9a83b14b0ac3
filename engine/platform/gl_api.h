#pragma once
// OpenGL ES 3.0 for the renderer and the window: libepoxy's loader on the desktop, the
// browser's WebGL 2 (which is OpenGL ES 3.0) through emscripten's own headers on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
