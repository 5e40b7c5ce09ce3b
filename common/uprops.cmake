# Character property and name tables from the UCD (data/tools/gen_uprops.py). The generator
# writes a depfile naming every UCD file it read, so editing the data reruns it; it rewrites
# its outputs only when they change.
set(_uprops_dir ${ORV_GEN_DIR}/common)
file(MAKE_DIRECTORY ${_uprops_dir})
add_custom_command(
  OUTPUT ${_uprops_dir}/uprops_data.cpp ${_uprops_dir}/uprops_layout.h
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/data/tools/gen_uprops.py
          ${ORV_UCD_DIR} ${CMAKE_SOURCE_DIR} ${_uprops_dir}/uprops_data.cpp ${_uprops_dir}/uprops_layout.h
          --depfile ${_uprops_dir}/uprops_data.d
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tools/gen_uprops.py ${CMAKE_SOURCE_DIR}/data/tools/ucd.py
          ${CMAKE_SOURCE_DIR}/common/props/uchar.h ${CMAKE_SOURCE_DIR}/common/props/uscript.h
          ${ORV_UCD_DIR}/UnicodeData.txt
  DEPFILE ${_uprops_dir}/uprops_data.d
  COMMENT "common: character properties and names (Unicode ${ORV_UNICODE_VERSION})"
  VERBATIM)
list(APPEND ORV_COMMON_GENERATED ${_uprops_dir}/uprops_data.cpp ${_uprops_dir}/uprops_layout.h)
include_directories(${_uprops_dir})
