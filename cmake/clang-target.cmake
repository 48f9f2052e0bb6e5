# The clang toolchains, against MinGW-w64's headers and libraries:
# FORMWORK_TARGET set before this is included.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-target.cmake)
set(FORMWORK_MINGW_GCC /usr/lib/gcc/${FORMWORK_TARGET}-w64-mingw32/12-posix)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${FORMWORK_TARGET}-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET ${FORMWORK_TARGET}-w64-mingw32)

set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${FORMWORK_MINGW_GCC}/include/c++ -isystem ${FORMWORK_MINGW_GCC}/include/c++/${FORMWORK_TARGET}-w64-mingw32")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -L${FORMWORK_MINGW_GCC} -static -static-libgcc -static-libstdc++")
# GCC's -posix driver adds winpthread itself; clang's does not.
set(CMAKE_C_STANDARD_LIBRARIES "-lwinpthread -lkernel32 -luser32 -lgdi32 -lshell32 -lole32 -luuid -ladvapi32" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_C_STANDARD_LIBRARIES}" CACHE STRING "")
