# Cross-compiles for 64-bit Windows (x86-64) with MinGW-w64 GCC, the second
# target beside mingw-i686.cmake.
set(FORMWORK_TARGET x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/gcc-target.cmake)
