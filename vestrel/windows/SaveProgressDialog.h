#pragma once
// The progress of a long Save: a window-modal dialog that counts the pages and
// whose Cancel button stops the Save (the output then stays as it was).

#include <QElapsedTimer>
#include <memory>

#include "IndexWriter.h"

class QProgressDialog;
class QWidget;

class TSaveProgressDialog : public TSaveProgress {
 public:
  // The dialog appears only once the Save has run `showAfterMs` milliseconds, so a
  // short Save shows nothing.
  TSaveProgressDialog(QWidget* parent, int showAfterMs);
  ~TSaveProgressDialog() override;

  bool Page(int done, int total) override;

 private:
  QWidget* parent_;
  int showAfterMs_;
  QElapsedTimer clock_;
  // Made when it is due: a QProgressDialog shows itself after a while on its own,
  // which must not happen while the Save still waits in its file dialog.
  std::unique_ptr<QProgressDialog> dialog_;
};
