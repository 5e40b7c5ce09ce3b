# Locates the upstream data and records its versions. Each path is a cache variable so that a
# user can point the build at another copy; a missing source stops configuration.
set(ORV_UCD_DIR "/usr/share/unicode" CACHE PATH "Unicode Character Database (holds UnicodeData.txt)")
set(ORV_CLDR_DIR "/usr/share/unicode/cldr" CACHE PATH "CLDR (holds common/main/root.xml)")
set(ORV_TZ_DIR "/usr/share/zoneinfo" CACHE PATH "tz database (holds tzdata.zi)")

function(orv_require_source file package)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "data source not found: ${file}\n"
            "Install the Debian package '${package}' (scripts/bootstrap does), "
            "or set the cache variable that points at another copy.")
  endif()
endfunction()

orv_require_source("${ORV_UCD_DIR}/UnicodeData.txt" unicode-data)
orv_require_source("${ORV_CLDR_DIR}/common/main/root.xml" unicode-cldr-core)
orv_require_source("${ORV_TZ_DIR}/tzdata.zi" tzdata)

# Unicode: the first line of DerivedAge.txt names the release ("# DerivedAge-15.0.0.txt").
file(STRINGS "${ORV_UCD_DIR}/DerivedAge.txt" _age LIMIT_COUNT 1)
if(_age MATCHES "DerivedAge-([0-9]+)\\.([0-9]+)\\.([0-9]+)")
  set(ORV_UNICODE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_3 STREQUAL "0")
    set(ORV_UNICODE_VERSION "${ORV_UNICODE_VERSION}.${CMAKE_MATCH_3}")
  endif()
else()
  message(FATAL_ERROR "cannot read the Unicode version from ${ORV_UCD_DIR}/DerivedAge.txt")
endif()

# CLDR: the supplemental DTD fixes the release it belongs to.
file(STRINGS "${ORV_CLDR_DIR}/common/dtd/ldmlSupplemental.dtd" _cldr REGEX "cldrVersion CDATA #FIXED")
if(_cldr MATCHES "#FIXED \"([0-9.]+)\"")
  set(ORV_CLDR_VERSION "${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "cannot read the CLDR version from ${ORV_CLDR_DIR}/common/dtd/ldmlSupplemental.dtd")
endif()

# tz: tzdata.zi opens with "# version 2025b".
file(STRINGS "${ORV_TZ_DIR}/tzdata.zi" _tz LIMIT_COUNT 1)
if(_tz MATCHES "# version ([0-9]+[a-z]*)")
  set(ORV_TZ_VERSION "${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "cannot read the tz version from ${ORV_TZ_DIR}/tzdata.zi")
endif()

message(STATUS "data sources: Unicode ${ORV_UNICODE_VERSION}, CLDR ${ORV_CLDR_VERSION}, tz ${ORV_TZ_VERSION}")
