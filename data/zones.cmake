# Zones and calendar data: the zone bundle compiled from the installed tz database
# (tz_zones.py), the CLDR zone metadata (cldr_zones.py: timezoneTypes, metaZones,
# windowsZones) and the calendar territory data of supplementalData (cldr_calendar.py:
# weekData, calendarPreferenceData), all in the default package.
set(_zones_out ${ORV_DATA_BUILD}/zones)
set(_tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)
set(_cldr ${ORV_CLDR_DIR}/common)
file(MAKE_DIRECTORY ${_zones_out})

orv_data_stage(NAME zoneinfo
  OUTPUTS ${_zones_out}/zoneinfo64.res
  INPUTS ${ORV_TZ_DIR}
  DEPENDS ${ORV_TZ_DIR}/tzdata.zi ${ORV_TZ_DIR}/zone.tab
  TOOLS ${_tools}/tz_zones.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${_tools}/tz_zones.py ${_zones_out}/zoneinfo64.res --tz ${ORV_TZ_DIR})

set(_meta_out ${ORV_DATA_BUILD}/zonemeta)
orv_data_stage(NAME zonemeta
  OUTPUTS ${_meta_out}/timezoneTypes.res ${_meta_out}/metaZones.res ${_meta_out}/windowsZones.res
  INPUTS ${_cldr}/bcp47/timezone.xml ${_cldr}/supplemental/metaZones.xml
         ${_cldr}/supplemental/windowsZones.xml
  TOOLS ${_tools}/cldr_zones.py ${_tools}/cldr.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${_tools}/cldr_zones.py ${_meta_out} --cldr ${ORV_CLDR_DIR})

orv_data_stage(NAME calendar
  OUTPUTS ${_zones_out}/supplementalData.res
  INPUTS ${_cldr}/supplemental/supplementalData.xml
  TOOLS ${_tools}/cldr_calendar.py ${_tools}/cldr.py ${ORV_BUNDLE_TOOL}
  COMMAND ${Python3_EXECUTABLE} ${_tools}/cldr_calendar.py ${_zones_out}/supplementalData.res
          --cldr ${ORV_CLDR_DIR})

list(APPEND ORV_DATA_ITEMS
  "zoneinfo64.res=${_zones_out}/zoneinfo64.res"
  "supplementalData.res=${_zones_out}/supplementalData.res"
  "timezoneTypes.res=${_meta_out}/timezoneTypes.res"
  "metaZones.res=${_meta_out}/metaZones.res"
  "windowsZones.res=${_meta_out}/windowsZones.res")
list(APPEND ORV_DATA_DEPENDS ${_zones_out}/zoneinfo64.res ${_zones_out}/supplementalData.res
  ${_meta_out}/timezoneTypes.res ${_meta_out}/metaZones.res ${_meta_out}/windowsZones.res)
