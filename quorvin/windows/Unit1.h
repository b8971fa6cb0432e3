#pragma once
// Quorvin's main window.

#include <QMainWindow>

#include "ClassDocument.h"

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 private slots:
  void About1Click();

 private:
  TClassDocument document_;
};
