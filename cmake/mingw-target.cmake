# What every toolchain file of the repo shares: a MinGW-w64 target for
# Windows, FORMWORK_TARGET (i686 or x86_64) set before this is included.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${FORMWORK_TARGET})
set(CMAKE_RC_COMPILER ${FORMWORK_TARGET}-w64-mingw32-windres)

# Searches stay inside the target's roots: the MinGW sysroot and the prefixes
# given in CMAKE_PREFIX_PATH, where packages built for the target (such as an
# installed formwork) live.
set(CMAKE_FIND_ROOT_PATH /usr/${FORMWORK_TARGET}-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
