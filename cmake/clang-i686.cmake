# The 32-bit target built with clang: a second compiler catches what the
# first lets through.
set(FORMWORK_TARGET i686)
include(${CMAKE_CURRENT_LIST_DIR}/clang-target.cmake)
