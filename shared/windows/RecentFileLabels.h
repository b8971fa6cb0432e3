#pragma once
// The labels of a "Recent files" menu: each file by its name, and by its folder too
// where another entry has the same name ("TCircle.ini — ~/geometry").

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The folder of `path` as a reader knows it: the home folder as "~".
inline QString FolderForPeople(const QString& path) {
  const QString folder = QFileInfo(path).path();
  const QString home = QDir::homePath();
  if (folder == home) return QStringLiteral("~");
  if (folder.startsWith(home + QLatin1Char('/')))
    return QStringLiteral("~") + folder.mid(home.size());
  return folder;
}

// One label for each of `paths`, in order, not yet marked for access keys.
inline QStringList RecentFileLabels(const QStringList& paths) {
  QStringList names;
  for (const auto& path : paths) names << QFileInfo(path).fileName();
  QStringList labels;
  for (int i = 0; i < paths.size(); ++i)
    labels << (names.count(names.at(i)) > 1
                   ? names.at(i) + QStringLiteral(" — ") + FolderForPeople(paths.at(i))
                   : names.at(i));
  return labels;
}
