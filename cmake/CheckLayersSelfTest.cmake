# The layer check against a small tree with one fault of each kind (tests/fixtures/LayerCheck): it
# must fail and name exactly the faults listed in expected-faults.txt, no more and no fewer, so a
# rule that stops firing, or fires where it should not, is seen. Run as
# `cmake -DSOURCE_DIR=<repo> -P CheckLayersSelfTest.cmake`.
cmake_minimum_required(VERSION 3.25)

set(fixture "${SOURCE_DIR}/tests/fixtures/LayerCheck")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixture} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                RESULT_VARIABLE code ERROR_VARIABLE out OUTPUT_VARIABLE out2)
if(code EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree full of faults")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^(engine|game|app)/")
    list(APPEND found "${line}")
  endif()
endforeach()
list(SORT found)
file(STRINGS "${fixture}/expected-faults.txt" expected)
list(SORT expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " f)
  list(JOIN expected "\n  " e)
  message(FATAL_ERROR "the layer check named\n  ${f}\nwhere it should name\n  ${e}")
endif()
