# Normalisation tables, generated from the UCD into the build tree; and the normalisation test
# file, which the UCD ships compressed, unpacked for the conformance test.
set(_unorm_out ${ORV_GEN_DIR}/norm/unorm_data.cpp)
set(_unorm_inputs UnicodeData.txt CompositionExclusions.txt DerivedNormalizationProps.txt DerivedAge.txt)
list(TRANSFORM _unorm_inputs PREPEND "${ORV_UCD_DIR}/")
file(MAKE_DIRECTORY ${ORV_GEN_DIR}/norm)
add_custom_command(OUTPUT ${_unorm_out}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/data/tools/gen_unorm.py ${ORV_UCD_DIR} ${_unorm_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tools/gen_unorm.py ${CMAKE_SOURCE_DIR}/data/tools/ucd.py ${CMAKE_SOURCE_DIR}/data/tools/tablegen.py ${_unorm_inputs}
  COMMENT "normalisation tables from the UCD" VERBATIM)
list(APPEND ORV_COMMON_GENERATED ${_unorm_out})

set(_unorm_test_in ${ORV_UCD_DIR}/NormalizationTest.txt.bz2)
set(_unorm_test_out ${CMAKE_BINARY_DIR}/test-data/NormalizationTest.txt)
if(EXISTS ${_unorm_test_in})
  add_custom_command(OUTPUT ${_unorm_test_out}
    COMMAND ${Python3_EXECUTABLE} -c
            "import bz2,sys,os; d=bz2.open(sys.argv[1]).read(); os.makedirs(os.path.dirname(sys.argv[2]),exist_ok=True); open(sys.argv[2],'wb').write(d)"
            ${_unorm_test_in} ${_unorm_test_out}
    DEPENDS ${_unorm_test_in}
    COMMENT "unpacking NormalizationTest.txt" VERBATIM)
  add_custom_target(unorm_test_data ALL DEPENDS ${_unorm_test_out})
endif()
