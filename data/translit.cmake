# Transliteration rules from CLDR (data/tools/cldr_translit.py): the package orvdt48l-translit
# with the rule-based IDs, their aliases and the BCP 47 tags of the transforms.
set(_translit_out ${ORV_DATA_BUILD}/translit)
set(_translit_stamp ${ORV_DATA_BUILD}/translit.stamp)
file(GLOB _translit_inputs CONFIGURE_DEPENDS ${ORV_CLDR_DIR}/common/transforms/*.xml)
orv_data_stage(NAME translit
  OUTPUTS ${_translit_out} ${_translit_stamp}
  INPUTS ${_translit_inputs}
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_translit.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_translit.py ${_translit_out}
          --stamp ${_translit_stamp} --cldr ${ORV_CLDR_DIR})
list(APPEND ORV_DATA_ITEMS "@${_translit_out}")
list(APPEND ORV_DATA_DEPENDS ${_translit_stamp})
