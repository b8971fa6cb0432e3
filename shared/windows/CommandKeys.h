#pragma once
// The short cuts of a window's commands come before what its text controls would
// make of the same keys: under X11 the desktop's text bindings give Ctrl+E to a line
// edit (the end of the line), and Export HTML would never run from one.

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QWidget>

class TCommandKeys : public QObject {
 public:
  // Every short cut of `window`'s actions, over every text control it holds now.
  explicit TCommandKeys(QWidget& window) : QObject(&window) {
    for (const QAction* action : window.findChildren<QAction*>())
      for (const QKeySequence& key : action->shortcuts())
        if (key.count() == 1) keys_ << key[0];
    for (QWidget* text : window.findChildren<QLineEdit*>()) text->installEventFilter(this);
    for (QWidget* text : window.findChildren<QPlainTextEdit*>()) text->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!keys_.contains(key->keyCombination())) return false;
    key->ignore();  // not the control's: the short cut runs
    return true;
  }

 private:
  QList<QKeyCombination> keys_;
};
