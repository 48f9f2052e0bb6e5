# A configure-time warning for an executable that links formwork, leaves
# FORMWORK_NO_MANIFEST unset and brings a manifest of its own (a .manifest
# source, or a resource script with a resource of type 24 / RT_MANIFEST).
# Both manifests would stay in the executable under the same id and language;
# the loader takes the first the linker placed, the program's own, and the
# process runs without the framework's UTF-8 code page. Checked once, when the
# top-level project has defined its targets; only what CMake sees cheaply:
# the target's own sources and direct links (not generator expressions, not
# resources reached through another library).
include_guard(GLOBAL)

function(_formwork_check_manifests_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(no_manifest ${target} FORMWORK_NO_MANIFEST)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE" OR no_manifest OR NOT links MATCHES "(^|;)(formwork::)?formwork(;|$)")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      set(own "")
      if(source MATCHES "\\.manifest$")
        set(own "${source}")
      elseif(source MATCHES "\\.rc$")
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        if(EXISTS "${path}")
          file(STRINGS "${path}" lines
               REGEX "^[ \t]*[A-Za-z0-9_]+[ \t]+(24|RT_MANIFEST)[ \t]")
          if(lines)
            set(own "${source}")
          endif()
        endif()
      endif()
      if(own)
        message(WARNING
            "${target} links formwork and has a manifest of its own (${own}): the executable "
            "would hold two, and the system would take yours, without the framework's UTF-8 "
            "code page. Set set_target_properties(${target} PROPERTIES FORMWORK_NO_MANIFEST ON) "
            "and put activeCodePage UTF-8 in your manifest (see docs/using.md).")
        break()
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _formwork_check_manifests_in("${subdir}")
  endforeach()
endfunction()

function(_formwork_check_manifests)
  _formwork_check_manifests_in("${CMAKE_SOURCE_DIR}")
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _formwork_check_manifests)
