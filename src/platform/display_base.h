// What the terminal, script and window displays share: the models handed
// over by Attach and a hook that runs each time the program waits for input
// (where snapshots of the graphics screen are written).
#pragma once
#include <functional>

#include "platform/display.h"

namespace tl {

class DisplayBase : public Display {
 public:
  using WaitHook = std::function<void(const Framebuffer* fb)>;

  void Attach(const TextScreen& screen, const Framebuffer* fb) override {
    screen_ = &screen;
    fb_ = fb;
  }
  // Runs at every BeforeWait, after the display has presented the screen.
  void SetWaitHook(WaitHook hook) { waitHook_ = std::move(hook); }

 protected:
  void RunWaitHook() {
    if (waitHook_) waitHook_(fb_);
  }

  const TextScreen* screen_ = nullptr;
  const Framebuffer* fb_ = nullptr;

 private:
  WaitHook waitHook_;
};

}  // namespace tl
