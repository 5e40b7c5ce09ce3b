# The locale bundles of the collation package (data/tools/cldr_collation.py): per locale the
# table "collations" (default type, and per type its rule text, reorder codes and table image),
# the root rules "UCARules" in root, and the package's res_index. The images are built from the
# rules by the library's own tailoring builder (data/tools/gen_colltail.cpp, linked like
# gen_ucadata from the object libraries) over the root items of the collation stage.
add_executable(gen_colltail ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_colltail.cpp
               $<TARGET_OBJECTS:orvuc_objects> $<TARGET_OBJECTS:orvi18n_objects>)
target_include_directories(gen_colltail PRIVATE ${ORV_INCLUDE_DIRS})
target_link_libraries(gen_colltail PRIVATE pthread)
set_target_properties(gen_colltail PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(gen_colltail orv_rename)
orv_warnings(gen_colltail)

set(_coll_bundles_out ${ORV_DATA_BUILD}/coll_bundles)
set(_coll_bundles_stamp ${ORV_DATA_BUILD}/coll_bundles.stamp)
# The root items (written by data/collation.cmake).
set(_coll_root_dir ${ORV_DATA_BUILD}/coll)
set(_coll_root_items ${_coll_root_dir}/${ORV_DATA_PACKAGE}-coll/ucadata.orv
                     ${_coll_root_dir}/${ORV_DATA_PACKAGE}-coll/invuca.orv)
file(GLOB _coll_xml CONFIGURE_DEPENDS ${ORV_CLDR_DIR}/common/collation/*.xml)
orv_data_stage(NAME coll_bundles
  OUTPUTS ${_coll_bundles_out} ${_coll_bundles_stamp}
  INPUTS ${ORV_CLDR_DIR}/common/collation ${ORV_CLDR_DIR}/common/uca/UCA_Rules_SHORT.txt ${ORV_CLDR_DIR}/common/bcp47/collation.xml
         ${ORV_CLDR_DIR}/common/supplemental/supplementalData.xml ${CMAKE_SOURCE_DIR}/common/props/uscript.h
         ${_coll_root_items} ${CMAKE_SOURCE_DIR}/common ${CMAKE_SOURCE_DIR}/i18n
  DEPENDS ${_coll_xml} gen_colltail ${_coll_root_items}
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_collation.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr.py
        ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_colltail.cpp ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_collation.py ${_coll_bundles_out}
          --package ${ORV_DATA_PACKAGE}-coll --stamp ${_coll_bundles_stamp} --cldr ${ORV_CLDR_DIR}
          --uscript ${CMAKE_SOURCE_DIR}/common/props/uscript.h
          --builder $<TARGET_FILE:gen_colltail> --root-data ${_coll_root_dir})
list(APPEND ORV_DATA_ITEMS "@${_coll_bundles_out}")
list(APPEND ORV_DATA_DEPENDS ${_coll_bundles_stamp})

# Test bundles of the collator tests (test/i18n/collator/data/make_bundles.py): prebuilt images
# over the root's, read through ORV_DATA_DIR. Not part of the package.
if(ORV_BUILD_TESTS)
  set(_coll_test_out ${CMAKE_BINARY_DIR}/test-data/collator)
  set(_coll_test_tool ${CMAKE_SOURCE_DIR}/test/i18n/collator/data/make_bundles.py)
  set(_coll_test_root ${ORV_DATA_BUILD}/coll/${ORV_DATA_PACKAGE}-coll/ucadata.orv)
  add_custom_command(OUTPUT ${_coll_test_out}.stamp
    COMMAND ${Python3_EXECUTABLE} ${_coll_test_tool} ${_coll_test_root} ${CMAKE_SOURCE_DIR}/common/props/uscript.h
            ${_coll_test_out} ${_coll_test_out}.stamp
    DEPENDS ${_coll_test_tool} ${_coll_test_root} ${ORV_BUNDLE_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_collation.py
    COMMENT "data: collator test bundles" VERBATIM)
  add_custom_target(orv_test_collator_bundles ALL DEPENDS ${_coll_test_out}.stamp)
endif()
