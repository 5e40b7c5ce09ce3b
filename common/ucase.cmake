# Case-mapping tables, generated from the UCD into the build tree.
set(_ucase_out ${ORV_GEN_DIR}/props/ucase_data.cpp)
set(_ucase_inputs UnicodeData.txt SpecialCasing.txt CaseFolding.txt DerivedCoreProperties.txt PropList.txt
                  DerivedAge.txt)
list(TRANSFORM _ucase_inputs PREPEND "${ORV_UCD_DIR}/")
file(MAKE_DIRECTORY ${ORV_GEN_DIR}/props)
add_custom_command(OUTPUT ${_ucase_out}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/data/tools/gen_ucase.py ${ORV_UCD_DIR} ${_ucase_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tools/gen_ucase.py ${CMAKE_SOURCE_DIR}/data/tools/ucd.py ${CMAKE_SOURCE_DIR}/data/tools/tablegen.py ${_ucase_inputs}
  COMMENT "case tables from the UCD" VERBATIM)
list(APPEND ORV_COMMON_GENERATED ${_ucase_out})
