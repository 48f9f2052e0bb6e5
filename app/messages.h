// Messages as they reach the framework: any process on the desktop can post
// or send any message to its windows.
#pragma once

#include <windows.h>

#include <cstddef>

// True for a posted message that only the system or this process's own
// SendMessage may carry: its parameters hold a pointer (which names nothing
// of this process when it comes from elsewhere) or it claims a window's end.
// The framework's loops drop these.
bool IsForgedPost(const MSG& msg);

// True when the size bytes at address are committed, readable memory of this
// process.
bool IsReadableMemory(const void* address, size_t size);
