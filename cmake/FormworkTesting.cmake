# formwork_add_gui_test(<target> [NAME <name>] [TIMEOUT <seconds>] [ARGS <arg>...])
#
# Registers a test that runs the GUI test program <target> (a GoogleTest
# program or a plain main that returns its status). Cross-built, the test
# runs under Wine on a private virtual display through the framework's
# runner, in a Wine prefix of the build tree made on first use
# (FORMWORK_TEST_WINEPREFIX overrides it); on Windows it runs as it is. GUI
# tests share the display's focus and input, so they take turns
# (RESOURCE_LOCK formwork_desktop).
include_guard(GLOBAL)

function(formwork_add_gui_test target)
  cmake_parse_arguments(arg "" "NAME;TIMEOUT" "ARGS" ${ARGN})
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(FORMWORK_TEST_WINEPREFIX)
      set(prefix "${FORMWORK_TEST_WINEPREFIX}")
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(prefix "${CMAKE_BINARY_DIR}/formwork-wine64")
    else()
      set(prefix "${CMAKE_BINARY_DIR}/formwork-wine")
    endif()
    add_test(NAME ${arg_NAME}
        COMMAND env "WINEPREFIX=${prefix}" "${FORMWORK_WINE_RUN}" $<TARGET_FILE:${target}>
                ${arg_ARGS})
  else()
    add_test(NAME ${arg_NAME} COMMAND ${target} ${arg_ARGS})
  endif()
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT}
      RESOURCE_LOCK formwork_desktop)
endfunction()
