# The tables of charset detection, generated from CLDR text and the UCD into the build tree.
set(_csdet_out ${ORV_GEN_DIR}/i18n/csdetdata.cpp)
file(MAKE_DIRECTORY ${ORV_GEN_DIR}/i18n)
set(_csdet_locales en da de es fr it nl no pt sv cs hu pl ro ru ar el he tr ja zh zh_Hant ko)
set(_csdet_inputs ${ORV_UCD_DIR}/UnicodeData.txt)
foreach(l ${_csdet_locales})
  list(APPEND _csdet_inputs ${ORV_CLDR_DIR}/common/main/${l}.xml)
  if(EXISTS ${ORV_CLDR_DIR}/common/annotations/${l}.xml)
    list(APPEND _csdet_inputs ${ORV_CLDR_DIR}/common/annotations/${l}.xml)
  endif()
endforeach()
add_custom_command(OUTPUT ${_csdet_out}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/data/tools/stage.py --name csdet
          --src ${CMAKE_SOURCE_DIR} --build ${CMAKE_BINARY_DIR} --out ${_csdet_out}
          --in ${_csdet_inputs} --tool ${CMAKE_SOURCE_DIR}/data/tools/gen_csdet.py
          ${CMAKE_SOURCE_DIR}/data/tools/cldr.py ${CMAKE_SOURCE_DIR}/data/tools/ucd.py
          -- ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/data/tools/gen_csdet.py ${ORV_CLDR_DIR} ${ORV_UCD_DIR} ${_csdet_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tools/gen_csdet.py ${CMAKE_SOURCE_DIR}/data/tools/cldr.py
          ${CMAKE_SOURCE_DIR}/data/tools/ucd.py ${CMAKE_SOURCE_DIR}/data/tools/stage.py ${_csdet_inputs}
  COMMENT "charset detection tables from CLDR text" VERBATIM)
list(APPEND ORV_I18N_GENERATED ${_csdet_out})
