#pragma once
// What the main windows of both programs do alike with their one document: the
// caption names its file and shows a "*" while it has unsaved changes; a document
// with changes is dropped only after "Save ?"; the first showing keeps the window on
// the screen, then runs FormShow once; a close that the user lets happen remembers
// where the window stood.

#include <QMainWindow>
#include <QString>
#include <string>

class Prompter;

class TDocumentWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Set by every change to the document, cleared by Save, Open and New.
  bool IsModified() const { return modified_; }

 protected:
  // `program` is the caption's last word ("Quorvin"). `prompter` must outlive the window.
  TDocumentWindow(const QString& program, Prompter& prompter, QWidget* parent);

  // The document's file as the caption names it; empty while it has none.
  virtual const std::string& DocumentFile() const = 0;
  // The window's own Save (asking where when the document has no file yet); false
  // when it failed or was cancelled.
  virtual bool Save() = 0;
  // Once, at the first showing.
  virtual void FormShow() = 0;
  // Just before the flag is set to `modified`, while IsModified() still tells the old.
  virtual void ModifiedChanging(bool /*modified*/) {}
  // The window is closing, its document dropped: what it remembers for the next run.
  virtual void Closing() {}

  void SetModified(bool modified);
  // Again after the document's file changed.
  void ShowCaption();
  // "Save ?" when modified; false when the user cancelled or the Save failed.
  bool MayDropDocument();
  // Closing the window: MayDropDocument; false keeps the window open.
  bool FormCloseQuery() { return MayDropDocument(); }

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QString program_;
  Prompter& prompter_;
  bool shown_ = false;
  bool modified_ = false;
};
