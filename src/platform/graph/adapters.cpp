/*
 * Keeps constant tables of display adapters and their modes, and answers look-ups in them. An
 * option string is turned into a kind, the kind into its adapter row, and the row's span leads to
 * the modes searched by number. Pointers and references handed out point into these tables, so
 * callers free nothing.
 */
#include "platform/graph/adapters.h"

#include <array>

namespace tl {
namespace {

constexpr GraphModeInfo kVgaModes[] = {
    {0, 640, 200, 16, "640 x 200 VGA"},
    {1, 640, 350, 16, "640 x 350 VGA"},
    {2, 640, 480, 16, "640 x 480 VGA"},
};
constexpr GraphModeInfo kEgaModes[] = {
    {0, 640, 200, 16, "640 x 200 EGA"},
    {1, 640, 350, 16, "640 x 350 EGA"},
};
constexpr GraphModeInfo kCgaModes[] = {
    {0, 320, 200, 4, "320 x 200 CGA C0"}, {1, 320, 200, 4, "320 x 200 CGA C1"},
    {2, 320, 200, 4, "320 x 200 CGA C2"}, {3, 320, 200, 4, "320 x 200 CGA C3"},
    {4, 640, 200, 2, "640 x 200 CGA"},
};
constexpr GraphModeInfo kHercModes[] = {
    {0, 720, 348, 2, "720 x 348 HERC"},
};
constexpr GraphModeInfo kAttModes[] = {
    {0, 320, 200, 4, "320 x 200 ATT C0"}, {1, 320, 200, 4, "320 x 200 ATT C1"},
    {2, 320, 200, 4, "320 x 200 ATT C2"}, {3, 320, 200, 4, "320 x 200 ATT C3"},
    {4, 640, 200, 2, "640 x 200 ATT"},    {5, 640, 400, 2, "640 x 400 ATT"},
};
constexpr GraphModeInfo kPc3270Modes[] = {
    {0, 720, 350, 2, "720 x 350 PC3270"},
};

// The fifth field of a row must be a mode number in that row's list, since DefaultMode()
// dereferences what FindMode returns for it.
const std::array<Adapter, 7> kAdapters = {{
    {AdapterKind::kVga, "vga", true, kVgaDriver, 2, "EGAVGA", kVgaModes},
    {AdapterKind::kEga, "ega", true, kEgaDriver, 1, "EGAVGA", kEgaModes},
    {AdapterKind::kCga, "cga", true, kCgaDriver, 4, "CGA", kCgaModes},
    {AdapterKind::kHerc, "herc", true, kHercMonoDriver, 0, "HERC", kHercModes},
    {AdapterKind::kAtt400, "att400", true, kAtt400Driver, 5, "ATT", kAttModes},
    {AdapterKind::kPc3270, "pc3270", true, kPc3270Driver, 0, "PC3270", kPc3270Modes},
    // No adapter: detection fails; the screen model keeps a VGA-sized
    // framebuffer so that nothing drawn by mistake can fault.
    {AdapterKind::kNone, "none", false, -2, 2, "", kVgaModes},
}};

}  // namespace

const GraphModeInfo* Adapter::FindMode(int m) const {
  for (const auto& info : modes)
    if (info.mode == m) return &info;
  return nullptr;
}

bool Adapter::CanSetMode(int m) const {
  const GraphModeInfo* info = FindMode(m);
  // "none" borrows the VGA modes, so only `present` refuses it. On cga the default mode 4 has 2
  // colours, so modes 0 to 3, with 4 colours, are refused.
  return present && info && info->colours == DefaultMode().colours;
}

const Adapter& AdapterFor(AdapterKind kind) {
  for (const auto& a : kAdapters)
    if (a.kind == kind) return a;
  // A kind without a row gets the first one, vga.
  return kAdapters.front();
}

std::optional<AdapterKind> ParseAdapter(std::string_view option) {
  for (const auto& a : kAdapters)
    if (a.option == option) return a.kind;
  // The match is exact, so "VGA" ends here, while "none" gives kNone.
  return std::nullopt;
}

std::string AdapterChoices(std::string_view separator) {
  std::string out;
  // An empty `out` marks the first option, which gets no separator: "vga|ega|...".
  for (const auto& a : kAdapters) out.append(out.empty() ? "" : separator).append(a.option);
  return out;
}

}  // namespace tl
