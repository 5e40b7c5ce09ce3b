# Number and currency data from CLDR: the main locale bundles with their NumberElements and the
# numbering systems (data/tools/cldr_numbers.py, default package), and the currency package
# orvdt48l-curr with its supplemental currency data (data/tools/cldr_currencies.py). The main
# bundles' LOCALE.res items are written here, so the locale stage leaves them out.
set(_cldr ${ORV_CLDR_DIR}/common)
set(_tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)
set(_cldr_cache ${ORV_DATA_BUILD}/cldr-cache)

set(_numbers_out ${ORV_DATA_BUILD}/numbers)
set(_numbers_stamp ${ORV_DATA_BUILD}/numbers.stamp)
orv_data_stage(NAME numbers
  OUTPUTS ${_numbers_out} ${_numbers_stamp}
  INPUTS ${_cldr}/main ${_cldr}/supplemental/supplementalData.xml
         ${_cldr}/supplemental/numberingSystems.xml ${_cldr}/dtd/ldml.dtd
  DEPENDS ${_cldr}/main/root.xml
  TOOLS ${_tools}/cldr_numbers.py ${_tools}/gen_locales.py ${_tools}/cldr.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${_tools}/cldr_numbers.py ${_numbers_out} --stamp ${_numbers_stamp}
          --cldr ${ORV_CLDR_DIR} --cache ${_cldr_cache})
list(APPEND ORV_DATA_ITEMS "@${_numbers_out}")
list(APPEND ORV_DATA_DEPENDS ${_numbers_stamp})

set(_currencies_out ${ORV_DATA_BUILD}/currencies)
set(_currencies_stamp ${ORV_DATA_BUILD}/currencies.stamp)
orv_data_stage(NAME currencies
  OUTPUTS ${_currencies_out} ${_currencies_stamp}
  INPUTS ${_cldr}/main ${_cldr}/supplemental/supplementalData.xml ${_cldr}/dtd/ldml.dtd
  DEPENDS ${_cldr}/main/root.xml
  TOOLS ${_tools}/cldr_currencies.py ${_tools}/gen_locales.py ${_tools}/cldr.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${_tools}/cldr_currencies.py ${_currencies_out} --stamp ${_currencies_stamp}
          --cldr ${ORV_CLDR_DIR} --cache ${_cldr_cache})
list(APPEND ORV_DATA_ITEMS "@${_currencies_out}")
list(APPEND ORV_DATA_DEPENDS ${_currencies_stamp})
