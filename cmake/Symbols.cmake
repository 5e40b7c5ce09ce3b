# Symbol hygiene. Libraries build with hidden visibility; ORV_CAPI and the ORV_*_API macros
# export the public interface. The renaming header gives every exported C function the build
# suffix, and a version script keeps template instantiations of the standard library (which
# libstdc++ declares with default visibility) out of the dynamic symbol tables.

function(orv_generate_rename_header headers output)
  # Regenerated at configure time and whenever a header changes (the script keeps the file's
  # timestamp when the content is the same, so an unrelated header edit rebuilds nothing).
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_rename.py
                          ${output} ${ORV_SUFFIX} ${headers}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gen_rename.py failed")
  endif()
  add_custom_target(orv_rename
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_rename.py ${output} ${ORV_SUFFIX} ${headers}
    BYPRODUCTS ${output}
    COMMENT "renaming header"
    VERBATIM)
endfunction()

# orv_objects(target SOURCES...) : the sources of a library, compiled once as an object library
# with the library's settings. The library links these objects, and so can a build-time tool
# that must not depend on the data library (the collation root generator).
function(orv_objects target)
  add_library(${target} OBJECT ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${ORV_INCLUDE_DIRS})
  add_dependencies(${target} orv_rename)
  orv_warnings(${target})
endfunction()

# orv_library(target SOURCES... ) : one of the three shared libraries.
function(orv_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    OUTPUT_NAME ${target}${ORV_LIBSUFFIX}
    VERSION ${ORV_VERSION_MAJOR}.${ORV_VERSION_MINOR}
    SOVERSION ${ORV_VERSION_MAJOR}${ORV_VERSION_MINOR}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    INSTALL_RPATH "$ORIGIN")
  target_include_directories(${target} PUBLIC ${ORV_INCLUDE_DIRS})
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/exports.map)
  # clang links the sanitizer runtimes into executables only, so instrumented libraries keep
  # their sanitizer references undefined until the program loads them.
  if(NOT ORV_BUILD_FUZZ AND NOT (ORV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/exports.map)
  add_dependencies(${target} orv_rename)
  orv_warnings(${target})
endfunction()
