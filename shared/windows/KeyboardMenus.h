#pragma once
// Pop-up menus by the keyboard. The menu key reaches a control as a context menu
// event from the platform; Shift+F10, the other key that desktops use for it, does
// not: the windows hand it on here.

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

// Shift+F10 opens the pop-up menu of `window`'s focused control, as the menu key
// does. True when `key` was Shift+F10 (the caller accepts it).
inline bool OpenPopupByKey(QWidget& window, const QKeyEvent& key) {
  if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::ShiftModifier) return false;
  QWidget* focus = window.focusWidget();
  if (focus == nullptr) return true;
  const QPoint at = focus->rect().center();
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
  QApplication::sendEvent(focus, &menu);
  return true;
}
