#pragma once
// Window tests find controls by their objectName; a missing one ends the test at
// once, with its name, instead of a crash on a null pointer later.

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T>
T* Child(const QObject& parent, const char* name) {
  auto* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child named %s", name);
  return child;
}
