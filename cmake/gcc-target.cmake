# The GCC toolchains: FORMWORK_TARGET set before this is included. The -posix
# compilers are required: the default win32 thread model has no std::mutex,
# which the test framework needs.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-target.cmake)
set(CMAKE_C_COMPILER ${FORMWORK_TARGET}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${FORMWORK_TARGET}-w64-mingw32-g++-posix)

# Static runtime: every .exe runs without extra DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
