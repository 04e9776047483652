/*
 * Runs a program as a child process in a throwaway directory tree and gathers what it printed and
 * how it ended. The public run methods differ only in what they hand to one shared routine, which
 * forks, redirects the three standard streams, polls until the child exits or the time limit
 * passes, and then reads the captured files back. Test files live in one subfolder and captured
 * streams in its sibling, so a listing of the working directory never shows the harness's own
 * files. The remaining helpers hide display variables for a while, count substrings and build
 * shape files from points.
 */
#include "e2e/harness.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "support/read_file.h"

namespace tl::e2e {
namespace fs = std::filesystem;

namespace {

void Spit(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

Sandbox::Sandbox() {
  // mkdtemp replaces the X characters in place, so root_ must be taken from tmpl after the call.
  std::string tmpl = (fs::temp_directory_path() / "tl-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  root_ = tmpl;
  work_ = root_ / "work";
  io_ = root_ / "io";
  fs::create_directory(work_);
  fs::create_directory(io_);
}

Sandbox::~Sandbox() {
  if (std::getenv("TESSALOOM_E2E_KEEP_FAILED") && ::testing::Test::HasFailure()) {
    std::fprintf(stderr, "sandbox kept: %s\n", root_.c_str());
    return;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

RunResult Sandbox::Run(std::string_view input, std::vector<std::string> args,
                       std::chrono::seconds limit) const {
  // With no condition to wait for, input comes from a regular file, so the program meets end of
  // file after the last byte.
  return Start(input, std::move(args), limit, nullptr, 0);
}

RunResult Sandbox::RunAndInterrupt(std::string_view input, std::string_view waitFor,
                                   std::vector<std::string> args,
                                   std::chrono::seconds limit) const {
  // The lambda owns a copy of the text; passing its address is sound because Start returns only
  // after the run has ended.
  const Ready ready = [wanted = std::string(waitFor)](const std::string& out) {
    return out.find(wanted) != std::string::npos;
  };
  return Start(input, std::move(args), limit, &ready, SIGINT);
}

RunResult Sandbox::RunAndSignal(std::string_view input, Ready ready, int signal,
                                std::vector<std::string> args, std::chrono::seconds limit) const {
  return Start(input, std::move(args), limit, &ready, signal);
}

RunResult Sandbox::Start(std::string_view input, std::vector<std::string> args,
                         std::chrono::seconds limit, const Ready* waitFor, int signal) const {
  bool namesDisplay = std::any_of(args.begin(), args.end(),
                                  [](const std::string& a) { return a.rfind("--display", 0) == 0; });
  if (!namesDisplay) args.insert(args.begin(), "--display=script");

  fs::path inPath = io_ / "stdin", outPath = io_ / "stdout", errPath = io_ / "stderr";
  Spit(inPath, input);
  int pipeFds[2] = {-1, -1};
  if (waitFor && pipe(pipeFds) != 0) std::abort();

  pid_t pid = fork();
  if (pid == 0) {
    int in = waitFor ? pipeFds[0] : open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(work_.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Without this the program would hold its own input open through the inherited write end.
    if (waitFor) close(pipeFds[1]);
    std::vector<char*> argv;
    std::string bin = program_.string();
    argv.push_back(bin.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only if execv fails; the caller then sees status 127.
    _exit(127);
  }

  RunResult r;
  auto deadline = std::chrono::steady_clock::now() + limit;
  if (waitFor) {
    close(pipeFds[0]);
    if (write(pipeFds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
      std::abort();
  }
  // Makes the signal go out once, although the condition may hold on many later polls.
  bool interrupted = false;
  int wstatus = 0;
  for (;;) {
    // WNOHANG returns 0 while the child still runs, which leaves room for the deadline and
    // condition checks.
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is reaped, so its output is complete before it is read
      // below.
      waitpid(pid, &wstatus, 0);
      r.timedOut = true;
      break;
    }
    if (waitFor && !interrupted && (*waitFor)(test::ReadWholeFile(outPath))) {
      kill(pid, signal);
      interrupted = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Held open until now so that the program waits for more input instead of seeing its end before
  // the signal.
  if (waitFor) close(pipeFds[1]);
  if (!r.timedOut && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = test::ReadWholeFile(outPath);
  r.err = test::ReadWholeFile(errPath);
  return r;
}

WithoutWindowSystem::WithoutWindowSystem() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    // Copied before unsetenv, which may invalidate the pointer; nullopt keeps an unset variable
    // distinct from an empty one.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(name);
  }
}

WithoutWindowSystem::~WithoutWindowSystem() {
  for (const auto& [name, value] : saved_)
    if (value) setenv(name.c_str(), value->c_str(), 1);
}

void Sandbox::WriteFile(const std::string& name, std::string_view bytes) const {
  fs::create_directories((work_ / name).parent_path());
  Spit(work_ / name, bytes);
}

std::string Sandbox::ReadFile(const std::string& name) const { return test::ReadWholeFile(work_ / name); }

bool Sandbox::Exists(const std::string& name) const { return fs::exists(work_ / name); }

std::vector<std::string> Sandbox::Files() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(work_)) names.push_back(e.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

// Resumes after each whole match, so "aa" in "aaaa" counts 2, at 0 and 2. The needle must not be
// empty, or the search would never advance.
size_t Count(std::string_view hay, std::string_view needle) {
  size_t n = 0;
  for (size_t pos = hay.find(needle); pos != std::string_view::npos;
       pos = hay.find(needle, pos + needle.size()))
    ++n;
  return n;
}

std::string ShapeFileOf(const std::vector<std::pair<double, double>>& points,
                        const std::vector<std::pair<double, double>>& accents) {
  PointSet first, second;
  // PointSet coordinates are filled from index 1: three points occupy X[1] to X[3].
  for (size_t i = 0; i < points.size(); ++i) {
    first.X[i + 1] = points[i].first;
    first.Y[i + 1] = points[i].second;
  }
  for (size_t i = 0; i < accents.size(); ++i) {
    second.X[i + 1] = accents[i].first;
    second.Y[i + 1] = accents[i].second;
  }
  ShapeFileBytes bytes = EncodeShapeFile(first, static_cast<int>(points.size()), second,
                                         static_cast<int>(accents.size()));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tl::e2e
