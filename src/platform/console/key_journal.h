// The journal of a session's keys: every key the program reads from the
// terminal or the window is appended to a file as script-mode bytes, so that
// a later session can take the work up again (--resume) after a failure
// ended the run. The journal is started afresh by each session; a resumed
// session first hands out the previous journal's keys without its last line
// (the one that ended the run), and those go into the new journal too.
//
// The journal is a log, not a store: it is opened without blocking, only an
// ordinary file that may be written (or a new one) is used, and never the
// printer's file. A session holds an advisory lock on it for as long as it
// runs, so that a second session in the same folder keeps no journal rather
// than interleave its keys, and --resume never replays a journal that a live
// session is still writing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/displays/display.h"
#include "platform/console/script_keys.h"

namespace tl {

// Finds, over a journal's bytes fed in pieces, how many of them a resumed
// session replays: the bytes before the last line (the keys after the last
// Enter), or, when the journal ends with Enter, before the line that Enter
// ends. An Enter is LF, CR or CR LF, never the scan code after a 0.
class ResumeCut {
 public:
  void Feed(std::string_view bytes);
  size_t Length() const { return lastStart_ == fed_ ? previousStart_ : lastStart_; }

 private:
  size_t fed_ = 0, lastStart_ = 0, previousStart_ = 0;
  bool afterZero_ = false, afterCr_ = false;
};
// The same over a whole journal. Pure.
size_t ResumeLength(std::string_view journal);

// A display that journals the keys of another (and hands out replayed keys
// first). Everything else is the other display's.
class JournalDisplay : public Display {
 public:
  // `journalFd` (owned, -1 for none) receives the keys. `replay` is the
  // journal's bytes to replay, decoded as they are handed out; `replayed`
  // is called once, when the keyboard takes over from a replay. `ofReplay`
  // is added to the notice that says so.
  JournalDisplay(std::unique_ptr<Display> inner, int journalFd, std::string replay,
                 std::function<void()> replayed = {}, std::string ofReplay = {});
  ~JournalDisplay() override;

  void Attach(const TextScreen& screen, Framebuffer* fb) override { inner_->Attach(screen, fb); }
  int ReadKey() override;
  bool ReadsWholeLines() const override { return inner_->ReadsWholeLines(); }
  std::optional<std::string> ReadLine() override { return inner_->ReadLine(); }
  void ConsoleOutput(std::string_view pcText) override { inner_->ConsoleOutput(pcText); }
  void Changed() override { inner_->Changed(); }
  void BeforeWait() override { inner_->BeforeWait(); }
  void Tone(int hz, int ms) override { inner_->Tone(hz, ms); }
  void Status(std::string_view text) override { inner_->Status(text); }
  void Notice(std::string_view text) override { inner_->Notice(text); }
  void StandardOutput(std::string_view pcText) override { inner_->StandardOutput(pcText); }
  bool StandardOutputIsConsole() const override { return inner_->StandardOutputIsConsole(); }
  void Flush() override { inner_->Flush(); }
  int OutputFailure() const override { return inner_->OutputFailure(); }
  void ShowUntilDismissed() override { inner_->ShowUntilDismissed(); }

  // True when the journal holds keys of this session, all kept.
  bool Kept() const { return fd_ >= 0 && keysKept_ > 0; }

 private:
  // The next replayed key, or -1 when the replay is over.
  int NextReplayed();

  std::unique_ptr<Display> inner_;
  int fd_;
  std::string replay_;
  size_t fed_ = 0;
  ScriptKeyDecoder decoder_;
  std::vector<int> decoded_;
  size_t taken_ = 0;      // keys of `decoded_` handed out
  size_t keysReplayed_ = 0;
  size_t keysKept_ = 0;
  bool replaying_;
  std::function<void()> replayed_;
  std::string ofReplay_;
  ScriptKeyEncoder encoder_;
};

// Opens the journal at `path` for this session and starts it afresh: the
// file descriptor, locked, or -1 with `error` set ("<path>: <reason>") when
// it cannot be used: not an ordinary file, read-only, the file that
// `printerPath` names, in use by another session, or not to be opened.
int OpenJournal(const std::string& path, const std::string& printerPath, std::string* error);
// Reads the part of the journal at `path` that a resumed session replays
// (ResumeLength), holding no more than that part; false with `error` set
// when it cannot be read, is not an ordinary file, is the file that
// `printerPath` names or a live session holds it.
bool ReadJournalToResume(const std::string& path, const std::string& printerPath, std::string* bytes,
                         std::string* error);

}  // namespace tl
