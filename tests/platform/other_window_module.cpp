// A window module of another version of the program, for the loader's
// check: the program must refuse it before calling anything in it.
#include <cstdlib>
#include <string>

namespace tl {
class Display;
struct DisplayOptions;
}  // namespace tl

extern "C" {
const char tessaloom_window_version[] = "0.0-other";
tl::Display* tessaloom_open_window(const tl::DisplayOptions*, std::string*) { std::abort(); }
}
