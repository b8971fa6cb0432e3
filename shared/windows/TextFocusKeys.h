#pragma once
// In a text where Tab inserts a tab (code needs it), Ctrl+Tab and Ctrl+Shift+Tab move
// the focus on and back, as the desktop's text editors do: the keyboard never stays
// caught in the text.

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

class TCtrlTabMovesFocus : public QObject {
 public:
  explicit TCtrlTabMovesFocus(QWidget& text) : QObject(&text), text_(text) {
    text.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &text_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    const bool back = key->key() == Qt::Key_Backtab ||
                      (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !back) return false;
    QWidget* next = back ? text_.previousInFocusChain() : text_.nextInFocusChain();
    while (next != &text_ &&
           !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
             next->window() == text_.window()))
      next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }

 private:
  QWidget& text_;
};
