# Test bundles: the JSON trees under test/common/bundle/data, compiled by bundle.py into a
# directory laid out like the package (PACKAGE/LOCALE.res), which the bundle tests use through
# ORV_DATA_DIR. Not part of the package.
if(ORV_BUILD_TESTS)
  set(_src ${CMAKE_SOURCE_DIR}/test/common/bundle/data)
  set(_out ${CMAKE_BINARY_DIR}/test-data/bundle)
  file(GLOB_RECURSE _trees CONFIGURE_DEPENDS ${_src}/*.json)
  add_custom_command(OUTPUT ${_out}.stamp
    COMMAND ${Python3_EXECUTABLE} ${ORV_BUNDLE_TOOL} compile-tree ${_src} ${_out} ${_out}.stamp
    DEPENDS ${ORV_BUNDLE_TOOL} ${_trees}
    COMMENT "data: test bundles" VERBATIM)
  add_custom_target(orv_test_bundles ALL DEPENDS ${_out}.stamp)
endif()
