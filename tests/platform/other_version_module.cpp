// A module of another version of the program, for the loader's check: the
// program must refuse it before calling anything in it. One file stands
// for either module (copied under the window's or the PDF module's name).
#include <cstdlib>
#include <string>

namespace tl {
class Display;
struct DisplayOptions;
struct Framebuffer;
}  // namespace tl

extern "C" {
const char tessaloom_window_version[] = "0.0-other";
tl::Display* tessaloom_open_window(const tl::DisplayOptions*, std::string*) { std::abort(); }
const char tessaloom_pdf_version[] = "0.0-other";
bool tessaloom_write_pdf_picture(const tl::Framebuffer*, const std::string*, bool, std::string*) { std::abort(); }
}
