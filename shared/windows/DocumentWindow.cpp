/*
 * Carries the modified flag into the caption and into the question before a close, and runs the
 * derived window's hooks at the first showing and at closing.
 */
#include "DocumentWindow.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "DocumentCaption.h"
#include "RememberedSettings.h"
#include "UnsavedWork.h"

TDocumentWindow::TDocumentWindow(const QString& program, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), program_(program), prompter_(prompter) {
  // The program's name alone: DocumentFile is pure virtual, so ShowCaption cannot run yet.
  setWindowTitle(program_);
}

void TDocumentWindow::SetModified(bool modified) {
  ModifiedChanging(modified);
  modified_ = modified;
  ShowCaption();
}

void TDocumentWindow::ShowCaption() {
  setWindowTitle(DocumentCaption(program_, DocumentFile(), modified_));
}

bool TDocumentWindow::MayDropDocument() {
  return MayDropWork(modified_, prompter_, [this] { return Save(); });
}

void TDocumentWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Set before FormShow, so that a show event arriving while it runs does not start it again.
  shown_ = true;
  KeepOnScreen(*this);  // again: only now is the frame around the window known
  FormShow();
}

void TDocumentWindow::closeEvent(QCloseEvent* event) {
  // A refused close leaves here, before any geometry is stored or Closing runs.
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  StoreGeometry(*this);
  Closing();
  event->accept();
}
