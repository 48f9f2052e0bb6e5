// The one place the framework's sources include the platform headers. The
// target macros come from the build (private to the library), so the public
// headers, which include <windows.h> as user code would, see the same API.
#pragma once

#ifndef STRICT
#define STRICT
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <commctrl.h>
