#pragma once
// The view of the page list: rows of a page's path, title and mark. Typing in it
// goes to the next row shown whose file name or title begins with what was typed.

#include <QElapsedTimer>
#include <QTreeView>

class TPageListView : public QTreeView {
  Q_OBJECT

 public:
  explicit TPageListView(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 private:
  bool Matches(int row) const;

  QString typed_;
  QElapsedTimer sinceTyped_;
};
