# Build rules of the program's code, shared by the main build (CMakeLists.txt)
# and the fuzz build (fuzz/CMakeLists.txt): the core library's sources and the
# PC fonts converted at build time. Include it after the compile options that
# the fonts' converter should get.
get_filename_component(TESSALOOM_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# The program's code without its main and the tools. The window display and
# its keyboard need SDL2: they are the window module of the build that has it
# (TESSALOOM_WINDOW_SOURCES), loaded by the program only when a window is
# asked for. The PDF picture writer needs cairo: it is the PDF module
# (TESSALOOM_PDF_SOURCES), loaded when the first PDF picture is written.
file(GLOB_RECURSE TESSALOOM_CORE_SOURCES CONFIGURE_DEPENDS ${TESSALOOM_ROOT}/src/*.cpp)
list(FILTER TESSALOOM_CORE_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
list(FILTER TESSALOOM_CORE_SOURCES EXCLUDE REGEX "/src/tools/")
set(TESSALOOM_WINDOW_SOURCES ${TESSALOOM_ROOT}/src/platform/displays/window_display.cpp
                             ${TESSALOOM_ROOT}/src/platform/console/sdl_keys.cpp)
set(TESSALOOM_PDF_SOURCES ${TESSALOOM_ROOT}/src/platform/pictures/pdf_picture.cpp)
list(REMOVE_ITEM TESSALOOM_CORE_SOURCES ${TESSALOOM_WINDOW_SOURCES} ${TESSALOOM_PDF_SOURCES})

# The build identity of the program and its modules (platform/machine/module_identity.h):
# a hash of the interface a module is built against (the headers of base/ and
# platform/, which are all a module includes of the program), the version
# and the compiler. A changed header makes CMake compute it again.
file(GLOB_RECURSE TESSALOOM_INTERFACE_HEADERS CONFIGURE_DEPENDS
     ${TESSALOOM_ROOT}/src/base/*.h ${TESSALOOM_ROOT}/src/platform/*.h)
list(SORT TESSALOOM_INTERFACE_HEADERS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSALOOM_INTERFACE_HEADERS})
set(TESSALOOM_IDENTITY_TEXT "${PROJECT_VERSION} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
foreach(header ${TESSALOOM_INTERFACE_HEADERS})
  file(SHA256 ${header} header_hash)
  file(RELATIVE_PATH header_name ${TESSALOOM_ROOT} ${header})
  string(APPEND TESSALOOM_IDENTITY_TEXT "\n${header_name} ${header_hash}")
endforeach()
string(SHA256 TESSALOOM_BUILD_ID "${TESSALOOM_IDENTITY_TEXT}")
set_source_files_properties(${TESSALOOM_ROOT}/src/platform/machine/modules.cpp PROPERTIES
  COMPILE_DEFINITIONS TESSALOOM_BUILD_ID="${TESSALOOM_BUILD_ID}")

# The PC fonts, converted at build time from Debian's console fonts.
set(TESSALOOM_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the PSF console fonts")
add_executable(font_gen ${TESSALOOM_ROOT}/scripts/font_gen.cpp ${TESSALOOM_ROOT}/src/base/cp437.cpp)
target_include_directories(font_gen PRIVATE ${TESSALOOM_ROOT}/src)
target_link_libraries(font_gen PRIVATE ZLIB::ZLIB)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/pc_fonts.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND font_gen ${CMAKE_BINARY_DIR}/generated/pc_fonts.cpp ${TESSALOOM_CONSOLE_FONTS}
  DEPENDS font_gen
  COMMENT "Converting the PC console fonts"
  VERBATIM)

# The core library `name`: the program's code and its fonts.
function(tessaloom_add_core name)
  add_library(${name} STATIC ${TESSALOOM_CORE_SOURCES} ${CMAKE_BINARY_DIR}/generated/pc_fonts.cpp)
  target_include_directories(${name} PUBLIC ${TESSALOOM_ROOT}/src)
  target_link_libraries(${name} PUBLIC PNG::PNG Threads::Threads ${CMAKE_DL_LIBS})
endfunction()
