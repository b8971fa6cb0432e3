#pragma once
// The folder of the running executable, where each program finds its templates and
// settings, as the file system's bytes.

#include <QCoreApplication>
#include <QFile>
#include <string>

inline std::string ProgramFolder() {
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}
