#pragma once
// The labels of a "Recent files" menu: each file by its name, and by its folder too
// where another entry has the same name ("TCircle.ini — ~/geometry").

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "FolderForPeople.h"

// The folder of `path`, the home folder shown as "~".
inline QString FolderOfForPeople(const QString& path) {
  const auto bytes = [](const QString& text) { return QFile::encodeName(text).toStdString(); };
  return QFile::decodeName(
      FolderForPeople(bytes(QFileInfo(path).path()), bytes(QDir::homePath())).c_str());
}

// One label for each of `paths`, in order, not yet marked for access keys.
inline QStringList RecentFileLabels(const QStringList& paths) {
  QStringList names;
  for (const auto& path : paths) names << QFileInfo(path).fileName();
  QStringList labels;
  for (int i = 0; i < paths.size(); ++i)
    labels << (names.count(names.at(i)) > 1
                   ? names.at(i) + QStringLiteral(" — ") + FolderOfForPeople(paths.at(i))
                   : names.at(i));
  return labels;
}
