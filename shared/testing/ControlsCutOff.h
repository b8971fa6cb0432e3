#pragma once
// Window layout tests: a control that sticks out of its parent is cut off on screen.

#include <QString>
#include <QStringList>
#include <QWidget>

// Every visible control of `window` that does not lie wholly inside its parent, by
// name, class and geometry.
inline QStringList ControlsCutOff(const QWidget& window) {
  QStringList cut;
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isWindow() || !child->isVisible()) continue;
    const QWidget* parent = child->parentWidget();
    if (parent->rect().contains(child->geometry())) continue;
    cut << QStringLiteral("%1 (%2) at %3,%4 %5x%6 in %7x%8")
               .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
               .arg(child->x())
               .arg(child->y())
               .arg(child->width())
               .arg(child->height())
               .arg(parent->width())
               .arg(parent->height());
  }
  return cut;
}
