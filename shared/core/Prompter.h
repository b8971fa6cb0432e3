#pragma once
// The one way the programs show a message box, ask a question, run a file dialog
// or show the busy cursor. The core talks to this interface only; the windows pass
// the Qt implementation, the batch mode one that prints, and tests a scripted one.

#include <optional>
#include <string>
#include <vector>

struct TFileFilter {
  std::string description;            // "*.ini"
  std::vector<std::string> patterns;  // {"*.ini"}
};

struct TFileDialogRequest {
  std::string defaultExtension;  // added to a name typed without one, e.g. "ini"
  std::vector<TFileFilter> filters;
  bool forSaving = false;  // accepts the name of a file that does not exist yet
  std::string folder;      // where the dialog starts; empty for the current folder
};

// The answers of a question that can be taken back.
enum class TAnswer { Yes, No, Cancel };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Error box: the error icon and a single "Yes" button. `detail` (which file,
  // which line) is optional extra text below the message.
  virtual void Error(const std::string& text, const std::string& detail = {}) = 0;
  // The error icon with a single "OK" button ("Maximum files").
  virtual void ErrorOk(const std::string& text) = 0;
  // Confirmation icon, buttons Yes and No; true on Yes.
  virtual bool Question(const std::string& text) = 0;
  // Confirmation icon, buttons Yes, No and Cancel. A prompter that cannot offer
  // Cancel asks Yes/No.
  virtual TAnswer QuestionWithCancel(const std::string& text) {
    return Question(text) ? TAnswer::Yes : TAnswer::No;
  }
  // The chosen path, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> AskFile(const TFileDialogRequest& request) = 0;
  virtual void BusyCursor(bool on) = 0;
};

// Shows the busy cursor for as long as it lives: restored on every way out.
class TBusyCursor {
 public:
  explicit TBusyCursor(Prompter& prompter) : prompter_(prompter) { prompter_.BusyCursor(true); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  ~TBusyCursor() { prompter_.BusyCursor(false); }

 private:
  Prompter& prompter_;
};
