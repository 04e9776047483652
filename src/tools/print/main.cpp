// tessaloom-print: shows what the printer would have printed from a printer
// file (the bytes the program appends to LPT1.PRN), as a PDF.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "page_model.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "pdf_renderer.h"
#include "printer_interpreter.h"
#include "tools/tool_exit.h"

namespace {

constexpr const char* kUsage =
    "Usage: tessaloom-print PRINTERFILE --pdf OUT.pdf [--dump]\n"
    "       tessaloom-print PRINTERFILE --dump\n"
    "\n"
    "Lays out a printer file (what the program sends to LPT1, normally\n"
    "LPT1.PRN) as a 9-pin Epson-compatible printer prints it on 8.5 x 11 inch\n"
    "fanfold paper, and writes the pages as a PDF.\n"
    "\n"
    "  --pdf OUT.pdf  write the pages to OUT.pdf (replaced if it exists)\n"
    "  --dump         write the page layout as text to standard output\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 done, 2 bad usage, unreadable printer file or PDF not written.\n";

int UsageError(const std::string& message) { return tl::ToolUsageError("tessaloom-print", message); }

}  // namespace

// Reads the whole command line before opening the printer file, then interprets it, dumps and
// renders in that order. A failed dump returns before the PDF is begun.
int Main(int argc, char** argv) {
  tl::RemoveTemporariesOnSignals();
  std::string input, pdf;
  bool dump = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("tessaloom-print %s\n", TESSALOOM_VERSION);
      return 0;
    } else if (arg == "--pdf") {
      if (i + 1 >= argc) return UsageError("--pdf needs a file name");
      pdf = argv[++i];
    } else if (arg.rfind("--pdf=", 0) == 0) {
      // 6 is the length of "--pdf=". With nothing after the sign, pdf stays empty, which counts as
      // no PDF asked for.
      pdf = arg.substr(6);
    } else if (arg == "--dump") {
      dump = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The size test lets a lone "-" through as a file name instead of an unknown option.
      return UsageError("unknown option " + arg);
    } else if (input.empty()) {
      input = arg;
    } else {
      return UsageError("one printer file at a time (" + input + ", " + arg + ")");
    }
  }
  if (input.empty()) return UsageError("no printer file named");
  if (pdf.empty() && !dump) return UsageError("say where the pages go: --pdf OUT.pdf or --dump");
  // Checked before anything is written, because the PDF replaces an existing file and would take
  // the place of its own input.
  if (!pdf.empty() && tl::SameExistingFile(input, pdf))
    return UsageError(pdf + " is the printer file read; the PDF goes elsewhere");

  std::string error;
  std::optional<std::string> text = tl::ReadWholeFile(input, &error);
  if (!text) {
    std::fprintf(stderr, "tessaloom-print: %s\n", error.c_str());
    return 2;
  }
  // Converting each char to uint8_t brings codes above 127 back to 128-255 where char is signed;
  // the interpreter works on such values.
  const std::vector<uint8_t> bytes(text->begin(), text->end());

  tl::PrinterOutput out = tl::InterpretPrinterStream(bytes);
  // Notes go to standard error so that standard output holds nothing but the dump. They do not
  // change the exit status.
  for (const std::string& note : out.notes) std::fprintf(stderr, "%s: %s\n", input.c_str(), note.c_str());
  // Output is buffered, so a full disk may show only at the flush. Without it the program could
  // return 0 for a dump that was cut short.
  if (dump && (std::fputs(tl::DumpPages(out.pages).c_str(), stdout) < 0 || std::fflush(stdout) != 0)) {
    std::fprintf(stderr, "tessaloom-print: standard output: %s\n", std::strerror(errno));
    return 2;
  }
  if (!pdf.empty()) {
    // An empty string means success; otherwise it holds the reason, printed after the PDF's name.
    std::string problem = tl::RenderPdf(out.pages, pdf);
    if (!problem.empty()) {
      std::fprintf(stderr, "tessaloom-print: %s: %s\n", pdf.c_str(), problem.c_str());
      return 2;
    }
  }
  return 0;
}

// The last resort: whatever escapes is reported in one line, status 2.
int main(int argc, char** argv) {
  // An exception leaving main would end in std::terminate, possibly without unwinding the stack.
  // Caught here, local objects are destroyed first, and both handlers fall through to status 2.
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaloom-print: unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "tessaloom-print: unexpected failure\n");
  }
  return 2;
}
