// The journal of a session's keys: every key the program reads from the
// terminal or the window is appended to a file as script-mode bytes, so that
// a later session can take the work up again (--resume) after a failure
// ended the run. The journal is started afresh by each session; a resumed
// session first hands out the previous journal's keys without its last line
// (the one that ended the run), and those go into the new journal too.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/script_keys.h"

namespace tl {

// The keys of a journal's bytes without its last line: the keys after the
// last Enter, or, when the journal ends with Enter, the line that Enter
// ends. Pure.
std::vector<int> KeysToResume(std::string_view journal);

// A display that journals the keys of another (and hands out replayed keys
// first). Everything else is the other display's.
class JournalDisplay : public Display {
 public:
  // `journalFd` (owned, -1 for none) receives the keys.
  JournalDisplay(std::unique_ptr<Display> inner, int journalFd, std::vector<int> replay);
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

 private:
  std::unique_ptr<Display> inner_;
  int fd_;
  std::vector<int> replay_;
  size_t replayed_ = 0;
  ScriptKeyEncoder encoder_;
};

// Opens the journal at `path` afresh: the file descriptor, or -1 with
// `error` set ("<path>: <reason>").
int CreateJournal(const std::string& path, std::string* error);
// Reads a journal whole; false with `error` set when it cannot be read.
bool ReadJournal(const std::string& path, std::string* bytes, std::string* error);

}  // namespace tl
