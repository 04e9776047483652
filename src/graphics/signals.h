// The two tone sequences: rising before the program waits for a file name,
// falling when a batch run has finished.
#pragma once
#include <array>

namespace tl {

struct Workspace;

struct Tone {
  int hz, ms;
};

// The seven notes of each sequence: the frequency doubles (rising) or halves
// (falling), the duration is cut to two thirds (remainder dropped) each time.
std::array<Tone, 7> RisingTones();
std::array<Tone, 7> FallingTones();

// Each note is silenced before the next starts; the last before returning.
void RisingChirp(Workspace& ws);
void FallingChirp(Workspace& ws);

}  // namespace tl
