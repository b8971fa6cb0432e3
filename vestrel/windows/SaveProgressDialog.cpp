#include "SaveProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "Messages.h"
#include "NamedWidget.h"

TSaveProgressDialog::TSaveProgressDialog(QWidget* parent, int showAfterMs)
    : parent_(parent), showAfterMs_(showAfterMs) {}

TSaveProgressDialog::~TSaveProgressDialog() = default;

bool TSaveProgressDialog::Page(int done, int total) {
  if (!dialog_) {
    if (!clock_.isValid()) clock_.start();
    if (clock_.elapsed() < showAfterMs_ || done >= total) return true;
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    Named(dialog_.get(), "SaveProgress");
    dialog_->setWindowTitle(QStringLiteral("Save"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->show();
  }
  dialog_->setMaximum(total);
  dialog_->setValue(done);
  // `done` pages are written; the one being scanned now is the next.
  dialog_->setLabelText(QString::fromStdString(SaveProgressText(std::min(done + 1, total), total)));
  // The Save runs in the GUI thread: let the dialog paint and hear its Cancel button.
  QCoreApplication::processEvents();
  return !dialog_->wasCanceled();
}
