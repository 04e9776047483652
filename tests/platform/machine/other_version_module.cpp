// A module of the program's version but of another build, for the loader's
// check: the program must refuse it before anything of it runs. One file
// stands for either module (copied under the window's or the PDF module's
// name). Were it loaded, its initialiser would leave the file
// "module-code-ran" in the working directory.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine/module_identity.h"

namespace tl {
class Display;
struct DisplayOptions;
struct Framebuffer;
}  // namespace tl

TL_MODULE_IDENTITY("0000000000000000000000000000000000000000000000000000000000000000 " TESSALOOM_VERSION);

namespace {
[[gnu::constructor]] void LeaveMark() {
  if (FILE* f = std::fopen("module-code-ran", "w")) std::fclose(f);
}
}  // namespace

extern "C" {
tl::Display* tessaloom_open_window(const tl::DisplayOptions*, std::string*) { std::abort(); }
bool tessaloom_write_pdf_picture(const tl::Framebuffer*, const std::string*, bool, std::string*) { std::abort(); }
}
