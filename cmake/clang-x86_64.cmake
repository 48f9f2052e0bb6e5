# The 64-bit target built with clang against MinGW-w64's headers and libraries:
# a second compiler catches what the first lets through.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FORMWORK_MINGW_GCC /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Searches stay inside the target's roots: the MinGW sysroot and the prefixes
# given in CMAKE_PREFIX_PATH, where packages built for the target (such as an
# installed formwork) live.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${FORMWORK_MINGW_GCC}/include/c++ -isystem ${FORMWORK_MINGW_GCC}/include/c++/x86_64-w64-mingw32")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -L${FORMWORK_MINGW_GCC} -static -static-libgcc -static-libstdc++")
# GCC's -posix driver adds winpthread itself; clang's does not.
set(CMAKE_C_STANDARD_LIBRARIES "-lwinpthread -lkernel32 -luser32 -lgdi32 -lshell32 -lole32 -luuid -ladvapi32" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_C_STANDARD_LIBRARIES}" CACHE STRING "")
