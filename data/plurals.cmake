# Plural rules from CLDR (data/tools/cldr_plurals.py): the bundle "plurals" of the default
# package, with the cardinal and ordinal rule sets per locale.
set(_plurals_out ${ORV_DATA_BUILD}/plurals)
set(_plurals_stamp ${ORV_DATA_BUILD}/plurals.stamp)
set(_plurals_supplemental ${ORV_CLDR_DIR}/common/supplemental)
orv_data_stage(NAME plurals
  OUTPUTS ${_plurals_out} ${_plurals_stamp}
  INPUTS ${_plurals_supplemental}/plurals.xml ${_plurals_supplemental}/ordinals.xml
         ${ORV_CLDR_DIR}/common/dtd/ldmlSupplemental.dtd
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_plurals.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr.py
        ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_plurals.py ${_plurals_out}
          --stamp ${_plurals_stamp} --cldr ${ORV_CLDR_DIR})
list(APPEND ORV_DATA_ITEMS "@${_plurals_out}")
list(APPEND ORV_DATA_DEPENDS ${_plurals_stamp})
