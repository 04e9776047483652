// The graphics adapters that detection can find (--adapter=...), and the
// drivers and modes of the graphics library that stand for them.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tl {

// Driver numbers as the graphics library gives them.
enum GraphDriverNumber : int {
  kDetect = 0,
  kCgaDriver = 1,
  kEgaDriver = 3,
  kHercMonoDriver = 7,
  kAtt400Driver = 8,
  kVgaDriver = 9,
  kPc3270Driver = 10,
};

enum class AdapterKind { kVga, kEga, kCga, kHerc, kAtt400, kPc3270, kNone };

// One graphics mode of a driver.
struct GraphModeInfo {
  int mode;
  int width;
  int height;
  int colours;  // 16, 4 or 2
  std::string_view name;  // as GetModeName gives it
};

struct Adapter {
  AdapterKind kind;
  std::string_view option;      // the --adapter= value
  bool present;                 // false for "none": detection fails
  int driver;                   // driver number detection reports
  int mode;                     // mode detection chooses
  std::string_view driverName;  // as GetDriverName gives it
  // Every mode of the driver; those with the colours of `mode` can be set.
  std::span<const GraphModeInfo> modes;

  const GraphModeInfo* FindMode(int m) const;
  // The mode detection chooses.
  const GraphModeInfo& DefaultMode() const { return *FindMode(mode); }
  // Whether SetGraphMode can enter mode m on this adapter.
  bool CanSetMode(int m) const;
};

const Adapter& AdapterFor(AdapterKind kind);
// The value of --adapter= (vga, ega, cga, herc, att400, pc3270, none), or
// nullopt when it names no adapter.
std::optional<AdapterKind> ParseAdapter(std::string_view option);
// The accepted option values, in the table's order, joined by `separator`,
// for usage messages.
std::string AdapterChoices(std::string_view separator = "|");

}  // namespace tl
