# The PDF is drawn with cairo.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(tessaloom-print PRIVATE PkgConfig::CAIRO)
