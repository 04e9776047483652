// The program's modules: parts built apart, each linked with libraries the
// rest of the program does without, and loaded only when first needed, so
// that a run that needs none of them never maps those libraries:
// - the window display (window_display.h, tessaloom-window.so, SDL2),
//   loaded when a window is asked for;
// - the PDF picture writer (vector_picture.h, tessaloom-pdf.so, cairo),
//   loaded when the first PDF picture is written.
// A module takes the rest of the program's code from the program that loads
// it, which exports its symbols for that.
//
// A module is looked for only where the program itself lies: beside the
// program's own file (the build folder), then in the install's module folder
// beside its bin folder (PREFIX/lib/tessaloom for PREFIX/bin/tessaloom). The
// program's own file is its real location (/proc/self/exe, every link
// resolved), so a link to the program in a folder someone else can write
// does not make it load a library put beside the link; neither the working
// directory nor any environment variable is searched.
#pragma once
#include <memory>
#include <string>

#include "platform/displays/display.h"
#include "platform/displays/display_factory.h"

namespace tl {

// What the program knows of one module.
struct ModuleKind {
  const char* file;  // its file name: "tessaloom-window.so"
  const char* name;  // for messages: "the window module"
};

// The address of `symbol` in the module, loaded (once, then kept) from the
// first of those places that holds it; nullptr with *why set (one line)
// when the module is not there, is of another build (its file does not
// carry the program's build identity, module_identity.h: then nothing of
// it is loaded or run), cannot be loaded (a library under it missing, say)
// or lacks `symbol`. A module runs no initialisers of its own, so loading
// one runs nothing of it before the program calls it. Safe to call from
// several threads.
void* ModuleSymbol(const ModuleKind& module, const char* symbol, std::string* why);

// Loads the window module and opens the window; nullptr with *error set
// (one line) when the module cannot be had or no window can be opened.
std::unique_ptr<Display> LoadWindowDisplay(const DisplayOptions& options, std::string* error);

}  // namespace tl
