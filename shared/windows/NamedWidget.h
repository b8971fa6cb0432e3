#pragma once
// Every control carries its name as its objectName: tests and the windows find it so.

#include <QObject>
#include <QString>

template <class Object>
Object* Named(Object* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}
