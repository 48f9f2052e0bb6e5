# Cross-compiles for 32-bit Windows with MinGW-w64 GCC.
set(FORMWORK_TARGET i686)
include(${CMAKE_CURRENT_LIST_DIR}/gcc-target.cmake)
