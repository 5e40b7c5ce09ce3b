# Locale data from CLDR (data/tools/gen_locales.py): res_index of the default package, likely
# subtags, the -u- key and type data and the locale aliases used by canonicalisation. The main
# locale bundles themselves (with their %%Parent) come from the numbers stage (numbers.cmake).
set(_locales_out ${ORV_DATA_BUILD}/locales)
set(_locales_stamp ${ORV_DATA_BUILD}/locales.stamp)
set(_cldr ${ORV_CLDR_DIR}/common)
orv_data_stage(NAME locales
  OUTPUTS ${_locales_out} ${_locales_stamp}
  INPUTS ${_cldr}/main ${_cldr}/bcp47 ${_cldr}/supplemental/supplementalData.xml
         ${_cldr}/supplemental/likelySubtags.xml ${_cldr}/supplemental/supplementalMetadata.xml
         ${_cldr}/dtd/ldmlSupplemental.dtd
  DEPENDS ${_cldr}/main/root.xml ${_cldr}/bcp47/calendar.xml
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_locales.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/cldr.py
        ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_locales.py ${_locales_out}
          --stamp ${_locales_stamp} --cldr ${ORV_CLDR_DIR} --no-locale-bundles)
list(APPEND ORV_DATA_ITEMS "@${_locales_out}")
list(APPEND ORV_DATA_DEPENDS ${_locales_stamp})
