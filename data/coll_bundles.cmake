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
