// What the terminal, script and window displays share: the models handed
// over by Attach and a hook that runs each time the program waits for input
// (where snapshots of the graphics screen are written).
#pragma once
#include <functional>

#include "platform/displays/display.h"
#include "platform/graph/framebuffer.h"

namespace tl {

class DisplayBase : public Display {
 public:
  using WaitHook = std::function<void(const Framebuffer* fb)>;

  // The framebuffer's record of drawing operations is kept only when this
  // display may save a picture of the plot: the vector pictures are drawn
  // again from it and nothing else reads it.
  void Attach(const TextScreen& screen, Framebuffer* fb) override {
    screen_ = &screen;
    fb_ = fb;
    if (fb) fb->record.Keep(SavesPictures());
  }
  // Runs at every BeforeWait, after the display has presented the screen.
  // Set before Attach (where snapshots are taken, the record must be kept
  // from the first drawing on).
  void SetWaitHook(WaitHook hook) { waitHook_ = std::move(hook); }

 protected:
  // Whether a picture of the plot can be saved during the run: by the wait
  // hook (snapshots), and by whatever else the display offers.
  virtual bool SavesPictures() const { return static_cast<bool>(waitHook_); }

  void RunWaitHook() {
    if (waitHook_) waitHook_(fb_);
  }

  const TextScreen* screen_ = nullptr;
  const Framebuffer* fb_ = nullptr;

 private:
  WaitHook waitHook_;
};

}  // namespace tl
