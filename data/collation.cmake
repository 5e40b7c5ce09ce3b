# The root collation items "ucadata" and "invuca" of the package orvdt48l-coll, made from
# CLDR's FractionalUCA.txt by the library's own table construction (data/tools/gen_ucadata.cpp).
# The generator links the common layer and the system as object libraries with an empty data
# package of its own, since the data library it feeds does not exist yet. Its output goes
# through the stage cache, keyed by the input file and the sources of both layers.
set(_fractional ${ORV_CLDR_DIR}/common/uca/FractionalUCA.txt)
orv_require_source(${_fractional} unicode-cldr-core)
add_executable(gen_ucadata ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_ucadata.cpp
               $<TARGET_OBJECTS:orvuc_objects> $<TARGET_OBJECTS:orvi18n_objects>)
target_include_directories(gen_ucadata PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(gen_ucadata PRIVATE pthread)
set_target_properties(gen_ucadata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(gen_ucadata orv_rename)
orv_warnings(gen_ucadata)

set(_coll_dir ${ORV_DATA_BUILD}/coll)
set(_ucadata ${_coll_dir}/${ORV_DATA_PACKAGE}-coll/ucadata.orv)
set(_invuca ${_coll_dir}/${ORV_DATA_PACKAGE}-coll/invuca.orv)
orv_data_stage(NAME collation
  OUTPUTS ${_ucadata} ${_invuca}
  INPUTS ${_fractional} ${CMAKE_SOURCE_DIR}/common ${CMAKE_SOURCE_DIR}/i18n
  DEPENDS gen_ucadata
  TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_ucadata.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tools/fracuca.h
  COMMAND $<TARGET_FILE:gen_ucadata> ${_fractional} ${_coll_dir})
list(APPEND ORV_DATA_ITEMS "${ORV_DATA_PACKAGE}-coll/ucadata.orv=${_ucadata}"
                           "${ORV_DATA_PACKAGE}-coll/invuca.orv=${_invuca}")
list(APPEND ORV_DATA_DEPENDS ${_ucadata} ${_invuca})
