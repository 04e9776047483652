# The qc tool reads landmark files with the converter's own readers.
list(APPEND TOOL_SOURCES
  ${CMAKE_SOURCE_DIR}/src/tools/convert/tps_reader.cpp ${CMAKE_SOURCE_DIR}/src/tools/convert/csv_reader.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/convert/text_lines.cpp ${CMAKE_SOURCE_DIR}/src/tools/convert/imported_shape.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/convert/import_checks.cpp)
