#pragma once
// The one way the programs show a message box, ask a question, offer a choice, run a
// file dialog or show the busy cursor. The cores never do: they return outcomes, which the
// windows and the batch modes show through this interface (the windows with the Qt
// implementation, the batch modes with one that prints, tests with a scripted one).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

struct TFileFilter {
  std::string description;            // "*.ini"
  std::vector<std::string> patterns;  // {"*.ini"}
};

struct TFileDialogRequest {
  std::string defaultExtension;  // added to a name typed without one, e.g. "ini"
  std::vector<TFileFilter> filters;
  // A save dialog (titled "Save", its button "Save") that accepts the name of a file
  // that does not exist yet; it never asks about replacing one (AskFileToSave does).
  bool forSaving = false;
  std::string folder;  // where the dialog starts; empty for the current folder
  std::string name;    // the file name a save dialog proposes; may be empty
};

// The answers of a question that can be taken back.
enum class TAnswer { Yes, No, Cancel };

// One of several to choose ("The header defines several classes. Import:"). The
// options marked `hidden` are listed only while the tick box `showHidden` is on; it is
// on from the start when the preselected option is hidden.
struct TChoiceRequest {
  struct TOption {
    std::string text;
    bool hidden = false;
  };
  std::string title;
  std::string text;
  std::vector<TOption> options;
  std::size_t preselected = 0;  // listed first as the current one
  std::string showHidden;       // the tick box's caption
};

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
  // The place in `request.options` of the one chosen, or nothing when cancelled.
  virtual std::optional<std::size_t> Choose(const TChoiceRequest& request) = 0;
  virtual void BusyCursor(bool on) = 0;
};

// The dialog of a Save: `request` for saving, and "NAME already exists. Replace it ?"
// when the chosen file is there; No goes back to the dialog. The chosen path, or
// nothing when the dialog was cancelled.
inline std::optional<std::string> AskFileToSave(Prompter& prompter, TFileDialogRequest request) {
  request.forSaving = true;
  for (;;) {
    auto chosen = prompter.AskFile(request);
    if (!chosen) return chosen;
    const std::filesystem::path path(*chosen);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return chosen;
    if (prompter.Question(path.filename().string() + " already exists. Replace it ?"))
      return chosen;
  }
}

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
