#pragma once
// The view of the page list: rows of a page's path, title and mark. A path too long
// for its column is cut at its front (the file name stays), a title or mark at its
// end. Typing in it goes to the next row shown whose file name or title begins with
// what was typed.

#include <QElapsedTimer>
#include <QTreeView>

class TPageListView : public QTreeView {
  Q_OBJECT

 public:
  explicit TPageListView(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 protected:
  // Coming to the list by the keyboard selects the row it comes to, when none is
  // selected: the keys that follow act on a page that shows as chosen.
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool Matches(int row) const;

  QString typed_;
  QElapsedTimer sinceTyped_;
};
