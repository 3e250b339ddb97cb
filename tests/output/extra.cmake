# Stand-ins of the spreadsheet library, each in a folder of its own under
# the name the module loads: the tests copy one into their host folder.
set(VRUNDA_OUTPUT_PLUGIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/output_plugin)
foreach(kind registra senza_funzioni eccezione)
  add_library(TestZerkel_${kind} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/output/plugin/zerkel_stand_in.cpp)
  set_target_properties(TestZerkel_${kind} PROPERTIES OUTPUT_NAME Zerkel
    LIBRARY_OUTPUT_DIRECTORY ${VRUNDA_OUTPUT_PLUGIN_DIR}/${kind})
  add_dependencies(tests_output TestZerkel_${kind})
endforeach()
target_compile_definitions(TestZerkel_senza_funzioni PRIVATE ZERKEL_SENZA_FUNZIONI)
target_compile_definitions(TestZerkel_eccezione PRIVATE ZERKEL_ECCEZIONE)
target_compile_definitions(tests_output PRIVATE VRUNDA_OUTPUT_PLUGIN_DIR="${VRUNDA_OUTPUT_PLUGIN_DIR}/")
