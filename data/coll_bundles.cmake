# The locale bundles of the collation package (data/tools/cldr_collation.py): per locale the
# table "collations" (default type, and per type its rule text and reorder codes), the root
# rules "UCARules" in root, and the package's res_index. The binary tailoring images beside
# them are built from these rules by the tailoring builder.
set(_coll_bundles_out ${ORV_DATA_BUILD}/coll_bundles)
set(_coll_bundles_stamp ${ORV_DATA_BUILD}/coll_bundles.stamp)
file(GLOB _coll_xml CONFIGURE_DEPENDS ${ORV_CLDR_DIR}/common/collation/*.xml)
orv_data_stage(NAME coll_bundles
  OUTPUTS ${_coll_bundles_out} ${_coll_bundles_stamp}
  INPUTS ${ORV_CLDR_DIR}/common/collation ${ORV_CLDR_DIR}/common/uca/UCA_Rules_SHORT.txt ${ORV_CLDR_DIR}/common/bcp47/collation.xml
         ${ORV_CLDR_DIR}/common/supplemental/supplementalData.xml ${CMAKE_SOURCE_DIR}/common/props/uscript.h
  DEPENDS ${_coll_xml}
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_collation.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr.py
        ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_collation.py ${_coll_bundles_out}
          --package ${ORV_DATA_PACKAGE}-coll --stamp ${_coll_bundles_stamp} --cldr ${ORV_CLDR_DIR}
          --uscript ${CMAKE_SOURCE_DIR}/common/props/uscript.h)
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
