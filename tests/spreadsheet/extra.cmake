# The tests load the built library the way the module does, from a host
# folder, and read the workbooks back with the Debian python3 readers. The
# container writer, whose large-file shapes are costly to reach through
# whole exports, is also built into the test program on its own.
add_dependencies(tests_spreadsheet Zerkel)
find_program(VRUNDA_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
target_sources(tests_spreadsheet PRIVATE ${PROJECT_SOURCE_DIR}/siblings/spreadsheet/compound_file.cpp)
target_include_directories(tests_spreadsheet PRIVATE ${PROJECT_SOURCE_DIR}/siblings/spreadsheet)
target_compile_definitions(tests_spreadsheet PRIVATE
  ZERKEL_LIBRARY_DIR="$<TARGET_FILE_DIR:Zerkel>/"
  ZERKEL_PYTHON="${VRUNDA_SYSTEM_PYTHON3}"
  ZERKEL_READ_WORKBOOK="${CMAKE_CURRENT_LIST_DIR}/read_workbook.py"
  ZERKEL_READ_COMPOUND_FILE="${CMAKE_CURRENT_LIST_DIR}/read_compound_file.py")
