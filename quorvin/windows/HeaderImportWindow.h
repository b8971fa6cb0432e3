#pragma once
// File > Import from header: the header's file dialog (through the Prompter), the
// flags it is read with (include folders, definitions and a compiler flags line as a
// library's config tool prints it, remembered for each header folder), the read in a
// reader process with its progress and a Cancel while the window stays responsive,
// the choice among the header's classes when it defines several, and the summary that
// the user confirms, both through the Prompter, before the document takes the import.

#include <QObject>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ClassDocument.h"
#include "HeaderReader.h"
#include "Prompter.h"

class QWidget;

// What the options dialog takes: include folders (one a line), definitions and the
// compiler flags line, as typed.
struct THeaderImportFlags {
  std::string includes;
  std::string defines;
  std::string flags;
};

class THeaderImportWindow {
 public:
  // `parent` owns the dialogs of the flags and the read while they are open; `prompter` must
  // outlive this.
  THeaderImportWindow(QWidget* parent, Prompter& prompter) : parent_(parent), prompter_(prompter) {}

  // True when the user confirmed: `document` then holds the merged import. Cancel at
  // any step, or a header that cannot be read, leaves it as it was.
  bool Run(TClassDocument& document);

 private:
  // Where the file dialog starts: the folder of the header the document names
  // (relative to the document's folder), else the folder last used.
  std::string StartFolder(const TClassDocument& document) const;
  // The flags for headers of `folder`, as the user last gave them there; nothing when
  // the user cancelled.
  std::optional<THeaderImportFlags> AskFlags(const std::string& folder);
  // The header read with its progress shown; nothing when the user cancelled.
  std::optional<THeaderRead> Read(const std::string& header, const TImportOptions& options);
  // The class to import; nothing when the user cancelled.
  std::optional<std::size_t> ChooseClass(const std::vector<TImportedClass>& classes,
                                         std::size_t preselected);
  bool Confirm(const std::string& summary, const std::string& details);

  QWidget* parent_;
  Prompter& prompter_;
  std::string lastFolder_;
};
