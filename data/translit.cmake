# Transliteration data from CLDR (data/tools/cldr_translit.py): the package orvdt48l-translit
# with the rule-based IDs, their aliases and the BCP 47 tags of the transforms (root), and the
# script names of every main locale for display names.
set(_cldr ${ORV_CLDR_DIR}/common)
set(_translit_out ${ORV_DATA_BUILD}/translit)
set(_translit_stamp ${ORV_DATA_BUILD}/translit.stamp)
orv_data_stage(NAME translit
  OUTPUTS ${_translit_out} ${_translit_stamp}
  INPUTS ${_cldr}/transforms ${_cldr}/main ${_cldr}/supplemental/supplementalData.xml ${_cldr}/dtd/ldml.dtd
  DEPENDS ${_cldr}/main/root.xml
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_translit.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr.py
        ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr_translit.py ${_translit_out}
          --stamp ${_translit_stamp} --cldr ${ORV_CLDR_DIR} --cache ${ORV_DATA_BUILD}/cldr-cache)
list(APPEND ORV_DATA_ITEMS "@${_translit_out}")
list(APPEND ORV_DATA_DEPENDS ${_translit_stamp})
