#include "platform/displays/window_display.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/fit_line.h"
#include "platform/console/break_signal.h"
#include "platform/displays/display_base.h"
#include "platform/graph/framebuffer.h"
#include "platform/machine/module_identity.h"
#include "platform/displays/monitor_view.h"
#include "platform/console/pc_text_output.h"
#include "platform/pictures/picture_files.h"
#include "platform/pictures/png_writer.h"
#include "platform/console/sdl_keys.h"
#include "platform/pictures/snapshots.h"
#include "platform/displays/text_render.h"
#include "platform/console/text_screen.h"

namespace tl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kFrameInterval{16};  // about 60 frames a second
constexpr int kSampleRate = 44100;
constexpr int16_t kToneAmplitude = 6000;  // a square wave well below full scale
constexpr char kTitle[] = "Tessaloom";
constexpr char kTitleSeparator[] = " \xE2\x80\x94 ";  // an em dash

class WindowDisplay : public DisplayBase {
 public:
  ~WindowDisplay() override;

  // Opens the window and, when it can, the audio device.
  bool Open(const DisplayOptions& options, std::string* error);

  int ReadKey() override;
  void Changed() override;
  void BeforeWait() override;
  void Tone(int hz, int ms) override;
  void Status(std::string_view text) override;
  void StandardOutput(std::string_view pcText) override;
  bool StandardOutputIsConsole() const override { return !stdout_; }
  // A failed write to redirected standard output ends the run like any
  // failed console write.
  int OutputFailure() const override { return stdout_ ? stdout_->Failure() : 0; }
  void Flush() override;
  void ShowUntilDismissed() override;

 protected:
  bool SavesPictures() const override { return true; }  // F12, at any time

 private:
  // Takes the window's events: keys into keys_, closing as Ctrl-Break.
  void ProcessEvents();
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  // Draws the model into the window now.
  void Present();
  void PresentIfDue();
  // What the screen shows, as 0xRRGGBB pixels at the model's own size.
  // Returns false when it is the picture drawn last.
  bool UpdatePicture();
  void SaveScreen();
  // Milliseconds until the blinking text or cursor next changes.
  int MsToNextBlink() const;
  TextRenderPhase BlinkPhase() const;
  void Pause(int ms);  // keeps the window alive meanwhile
  void OpenAudio();    // leaves audio_ 0 when there is no sound device

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  double tonePhase_ = 0;  // keeps the wave continuous from one tone to the next

  std::deque<int> keys_;
  bool dropText_ = false;  // the text input of a key that already gave its codes

  // The picture last drawn and what it showed.
  std::vector<uint32_t> picture_;
  int pictureW_ = 0, pictureH_ = 0;
  struct Shown {
    bool graphics = false;
    uint64_t version = 0;
    TextRenderPhase phase;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
  bool windowDirty_ = true;  // exposed, resized: draw again even if unchanged
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastPresent_{};

  std::unique_ptr<PcTextOutput> stdout_;  // when standard output is redirected
  std::string status_;
  std::string shownText_;  // the notice in the title, without the program's name
  PictureStyle paper_;  // the vector pictures of F12, for print or not
};

namespace {

// While one lives, standard error goes to /dev/null: what the libraries
// that SDL loads complain of is not the program's output.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    if (devNull >= 0) close(devNull);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

WindowDisplay::~WindowDisplay() {
  if (stdout_) stdout_->Finish();
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowDisplay::Open(const DisplayOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  if (!TakeSnapshotsAtWaits(*this, options.snapshotsDir, {}, false, options.paper, error)) return false;
  paper_ = options.paper;
  // Ctrl-C in the terminal that started the program is Ctrl-Break, as in
  // the other displays; SDL would turn it into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  bool started;
  {
    QuietStderr quiet;  // the window systems SDL tries say why they failed; the error says it once
    started = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  if (!started) return fail("cannot open a window");
  // Without a window system SDL may settle on a driver that draws nowhere
  // (offscreen, dummy): the run would wait for keys nobody can type.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    if (error) *error = "cannot open a window: no X server or Wayland compositor is reachable";
    return false;
  }
  InstallBreakSignalHandler();

  // 4:3, as large as 960 x 720 or nine tenths of the desktop.
  int w = 960, h = 720;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    ViewRect fit = MonitorRect(usable.w * 9 / 10, usable.h * 9 / 10);
    if (fit.w < w) {
      w = std::max(fit.w, 320);
      h = std::max(fit.h, 240);
    }
  }
  // Hidden until it can be drawn in: a renderer that needs another kind of
  // window has SDL make the window again, and a window shown before would
  // vanish, taking the keys typed into it and the focus with it.
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return fail("cannot draw in the window");
  SDL_ShowWindow(window_);
  SDL_StartTextInput();

  OpenAudio();
  if (!isatty(STDOUT_FILENO)) stdout_ = std::make_unique<PcTextOutput>(STDOUT_FILENO);
  Present();
  return true;
}

void WindowDisplay::OpenAudio() {
  // Without a sound device the audio libraries that SDL tries in turn write
  // their complaints to standard error; they are not the program's output.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_) SDL_PauseAudioDevice(audio_, 0);
  }
}

// ---- keys --------------------------------------------------------------------

void WindowDisplay::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const std::vector<int> codes = KeyDownCodes(key.keysym.sym, key.keysym.mod);
  dropText_ = KeyAlsoSendsText(key.keysym.sym, key.keysym.mod);
  for (int c : codes) {
    if (c == kSaveScreenKey) SaveScreen();
    else if (c == kBreak) RequestBreak();
    else keys_.push_back(c);
  }
}

void WindowDisplay::ProcessEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: RequestBreak(); break;
      case SDL_KEYDOWN: HandleKeyDown(ev.key); break;
      case SDL_TEXTINPUT:
        if (dropText_) {
          dropText_ = false;
          break;
        }
        for (int c : TextInputCodes(ev.text.text)) keys_.push_back(c);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) RequestBreak();
        else windowDirty_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: windowDirty_ = true; break;
      default: break;
    }
  }
}

int WindowDisplay::ReadKey() {
  for (;;) {
    ProcessEvents();
    if (BreakRequested()) return kBreak;
    if (!keys_.empty()) {
      int k = keys_.front();
      keys_.pop_front();
      return k;
    }
    Present();
    SDL_WaitEventTimeout(nullptr, std::clamp(MsToNextBlink(), 1, 250));
  }
}

// ---- presenting ------------------------------------------------------------

TextRenderPhase WindowDisplay::BlinkPhase() const {
  const auto ms = std::chrono::duration_cast<milliseconds>(Clock::now() - start_).count();
  return {(ms / kTextBlinkToggleMs) % 2 == 0, (ms / kCursorBlinkToggleMs) % 2 == 0};
}

int WindowDisplay::MsToNextBlink() const {
  if (fb_ && fb_->graphicsMode) return 250;
  const auto ms = std::chrono::duration_cast<milliseconds>(Clock::now() - start_).count();
  return static_cast<int>(kCursorBlinkToggleMs - ms % kCursorBlinkToggleMs);
}

bool WindowDisplay::UpdatePicture() {
  Shown now;
  now.graphics = fb_ && fb_->graphicsMode && fb_->width > 0 && fb_->height > 0;
  if (now.graphics) {
    now.version = fb_->version;
  } else if (screen_) {
    now.version = screen_->Version();
    now.phase = BlinkPhase();
    if (!HasBlinkingCells(*screen_)) now.phase.blinkVisible = true;
  }
  if (shown_ && *shown_ == now) return false;
  shown_ = now;
  if (now.graphics) {
    picture_ = fb_->ToRgb();
    pictureW_ = fb_->width;
    pictureH_ = fb_->height;
  } else if (screen_) {
    RenderTextScreen(*screen_, now.phase, &picture_);
    pictureW_ = kTextPixelWidth;
    pictureH_ = kTextPixelHeight;
  } else {
    picture_.assign(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight, 0);
    pictureW_ = kTextPixelWidth;
    pictureH_ = kTextPixelHeight;
  }
  return true;
}

void WindowDisplay::Present() {
  lastPresent_ = Clock::now();
  const bool changed = UpdatePicture();
  if (!changed && !windowDirty_) return;
  windowDirty_ = false;
  if (!texture_ || textureW_ != pictureW_ || textureH_ != pictureH_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 pictureW_, pictureH_);
    textureW_ = pictureW_;
    textureH_ = pictureH_;
    if (!texture_) {
      windowDirty_ = true;  // tried again at the next present
      return;
    }
  }
  SDL_UpdateTexture(texture_, nullptr, picture_.data(), pictureW_ * 4);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const ViewRect r = MonitorRect(outW, outH);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

// While the program draws, the window's events are taken and the screen
// presented once a frame at most, so that drawing is never slowed by either.
void WindowDisplay::PresentIfDue() {
  if (Clock::now() - lastPresent_ < kFrameInterval) return;
  ProcessEvents();
  Present();
}

void WindowDisplay::Changed() { PresentIfDue(); }

void WindowDisplay::BeforeWait() {
  ProcessEvents();
  Present();
  if (stdout_) stdout_->Flush();
  RunWaitHook();
}

void WindowDisplay::ShowUntilDismissed() {
  ProcessEvents();
  keys_.clear();  // keys typed ahead before the failure do not close it
  if (BreakRequested()) return;
  const std::string ends = "a key or closing the window ends the program";
  Status(shownText_.empty() ? ends : shownText_ + kTitleSeparator + ends);
  ReadKey();
}

void WindowDisplay::Flush() {
  Present();
  if (stdout_) stdout_->Finish();
}

void WindowDisplay::SaveScreen() {
  shown_.reset();  // the picture of this very moment
  UpdatePicture();
  windowDirty_ = true;
  std::string why;
  // A plot gets the same picture as SVG and PDF beside the PNG; numbered
  // pictures never replace a file.
  const bool plot = shown_->graphics;
  const std::vector<std::filesystem::path> written = WriteNumberedPicture(
      ".", "tessaloom-",
      [&](const std::filesystem::path& png, bool* taken, std::string* e) {
        if (plot) return WritePictureFiles(*fb_, png, paper_, e, taken);
        if (WritePng(png.string(), pictureW_, pictureH_, picture_, e, taken)) return std::vector{png};
        return std::vector<std::filesystem::path>{};
      },
      &why);
  std::vector<std::filesystem::path> names;  // in the working directory
  for (const auto& path : written) names.push_back(path.filename());
  if (written.empty()) Status("screen not saved: " + why);
  else Status("screen saved as " + NamesOfFiles(names) + (why.empty() ? "" : "; not written: " + why));
}

// ---- tones, notices, standard output ----------------------------------------

void WindowDisplay::Pause(int ms) {
  const auto until = Clock::now() + milliseconds(ms);
  for (;;) {
    PresentIfDue();
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    if (left <= 0 || BreakRequested()) return;
    SDL_Delay(static_cast<Uint32>(std::min<long long>(left, 10)));
  }
}

void WindowDisplay::Tone(int hz, int ms) {
  PresentIfDue();
  if (ms <= 0) return;
  if (!audio_) {
    Pause(ms);
    return;
  }
  const int count = static_cast<int>(static_cast<long long>(kSampleRate) * ms / 1000);
  std::vector<int16_t> samples(static_cast<size_t>(count), 0);
  // Frequencies the ear cannot hear, or that the sample rate cannot carry,
  // stay silent.
  if (hz >= 20 && hz < kSampleRate / 2) {
    const double step = static_cast<double>(hz) / kSampleRate;
    for (int16_t& s : samples) {
      s = tonePhase_ < 0.5 ? kToneAmplitude : -kToneAmplitude;
      tonePhase_ += step;
      if (tonePhase_ >= 1) tonePhase_ -= 1;
    }
  }
  if (SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * 2)) != 0) {
    Pause(ms);
    return;
  }
  // The program waits as long as the tone lasts; the next tone is queued
  // while the device still plays the end of this one.
  const auto start = Clock::now();
  const auto limit = start + milliseconds(ms + 500);  // a device that stopped playing
  while (SDL_GetQueuedAudioSize(audio_) > 0) {
    if (BreakRequested() || Clock::now() > limit) {
      SDL_ClearQueuedAudio(audio_);
      return;
    }
    PresentIfDue();
    SDL_Delay(2);
  }
}

void WindowDisplay::Status(std::string_view text) {
  std::string title = kTitle;
  std::string clean;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) clean.push_back(c);
  // The title is one line of at most 80 characters, like the terminal's.
  if (!clean.empty()) title = FitLine(title + kTitleSeparator + clean, 80);
  shownText_ = clean;
  if (title == status_) return;
  status_ = title;
  // X turns the UTF-8 title into the window's name properties by way of the
  // character type of the locale; under the C locale the dash and any other
  // character beyond ASCII would come out garbled.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  SDL_SetWindowTitle(window_, title.c_str());
  if (utf8) std::setlocale(LC_CTYPE, saved.c_str());
  PresentIfDue();
}

void WindowDisplay::StandardOutput(std::string_view pcText) {
  if (stdout_) stdout_->Write(pcText);
}

}  // namespace
}  // namespace tl

extern "C" {

TL_MODULE_IDENTITY(TESSALOOM_BUILD_ID);

tl::Display* tessaloom_open_window(const tl::DisplayOptions* options, std::string* error) {
  auto display = std::make_unique<tl::WindowDisplay>();
  if (!display->Open(*options, error)) return nullptr;
  return display.release();
}

}  // extern "C"
