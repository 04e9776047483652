# The PDF is drawn with cairo: without it the tool is not built.
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
if(CAIRO_FOUND)
  set(TOOL_LIBRARIES PkgConfig::CAIRO)
else()
  set(TOOL_MISSING cairo)
endif()
