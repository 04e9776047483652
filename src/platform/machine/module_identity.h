// The build identity that the program and its modules share: a hash of the
// interface a module is built against (the headers of base/ and platform/,
// the program's version, the compiler), made by the build
// (cmake/tessaloom_core.cmake) and given as TESSALOOM_BUILD_ID. A module
// carries it in its file as a fixed marker followed by the hash; the program
// reads it there before it loads the module (modules.cpp), so that a module
// of another build runs none of its code.
#pragma once

// Begins with a byte that no text of the program holds, so the marker is
// found in a module's file only where a module put it.
#define TL_MODULE_IDENTITY_MARKER "\x01tessaloom module build identity:"

// In one source of each module: its identity, kept in the file (used) and
// with a name, so a look at the module shows it.
#define TL_MODULE_IDENTITY(id) \
  extern "C" [[gnu::used, gnu::visibility("default")]] const char tessaloom_module_identity[] = \
      TL_MODULE_IDENTITY_MARKER id
