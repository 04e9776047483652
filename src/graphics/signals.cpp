/*
 * Computes two seven-note sequences with integer arithmetic and plays them on the workspace's
 * console through one shared player.
 */
#include "graphics/signals.h"

#include "platform/console/console.h"
#include "workspace/workspace.h"

namespace tl {

std::array<Tone, 7> RisingTones() {
  std::array<Tone, 7> tones{};
  // Gives 40, 80, 160 and so on up to 2560 Hz, lasting 200, 133, 88, 58, 38, 25 and 16 ms.
  int f = 40, d = 200;
  for (Tone& t : tones) {
    t = {f, d};
    f = 2 * f;
    d = (2 * d) / 3;
  }
  return tones;
}

std::array<Tone, 7> FallingTones() {
  std::array<Tone, 7> tones{};
  int f = 1280, d = 200;
  for (Tone& t : tones) {
    t = {f, d};
    d = (2 * d) / 3;
    f = f / 2;
  }
  return tones;
}

namespace {

void Play(Workspace& ws, const std::array<Tone, 7>& tones) {
  Console& con = ws.pc.console;
  for (const Tone& t : tones) {
    con.Sound(t.hz);
    con.Delay(t.ms);
    con.NoSound();
  }
}

}  // namespace

void RisingChirp(Workspace& ws) { Play(ws, RisingTones()); }
void FallingChirp(Workspace& ws) { Play(ws, FallingTones()); }

}  // namespace tl
