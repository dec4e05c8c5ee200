# add_deliverable(Name SOURCES a.cpp [LIBS lib...] [TAG "message tag"])
# One extension module named as the deliverable, in build/modules/, exporting
# PyInit_<Name> only. Families that share one source pass their own TAG; the
# source sees DELIVERABLE_NAME and MESSAGE_TAG.
set(DELIVERABLE_DIR ${CMAKE_BINARY_DIR}/modules)

function(add_deliverable NAME)
  cmake_parse_arguments(ARG "" "TAG" "SOURCES;LIBS" ${ARGN})
  add_library(${NAME} MODULE ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} rt)
  target_compile_definitions(${NAME} PRIVATE DELIVERABLE_NAME=${NAME})
  if(DEFINED ARG_TAG)
    target_compile_definitions(${NAME} PRIVATE "MESSAGE_TAG=\"${ARG_TAG}\"")
  endif()
  pybind11_extension(${NAME})
  set(exports ${CMAKE_BINARY_DIR}/exports/${NAME}.map)
  file(WRITE ${exports} "{ global: PyInit_${NAME}; local: *; };\n")
  target_link_options(${NAME} PRIVATE "LINKER:--version-script=${exports}")
  set_target_properties(${NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${DELIVERABLE_DIR}
                                           LINK_DEPENDS ${exports})
endfunction()
