# The tests copy the built print library into their host folder, where the
# module loads it by name. Its column planning is also built into the test
# program, to be checked on its own.
add_dependencies(tests_printlib Dovrel)
target_sources(tests_printlib PRIVATE
  ${PROJECT_SOURCE_DIR}/siblings/printlib/list_plan.cpp
  ${PROJECT_SOURCE_DIR}/siblings/printlib/module_objects.cpp)
target_include_directories(tests_printlib PRIVATE ${PROJECT_SOURCE_DIR}/siblings/printlib)
target_compile_definitions(tests_printlib PRIVATE DOVREL_LIBRARY_FILE="$<TARGET_FILE:Dovrel>")
