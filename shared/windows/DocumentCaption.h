#pragma once
// The caption of a document window: the file's name, "*" while there are unsaved
// changes, then the program ("TCircle.ini* - Quorvin"). A document without a file
// is "Untitled" once changed; untouched it shows the program's name alone.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <string>

inline QString DocumentCaption(const QString& program, const std::string& path, bool modified) {
  if (path.empty() && !modified) return program;
  const QString name = path.empty() ? QStringLiteral("Untitled")
                                    : QFileInfo(QFile::decodeName(path.c_str())).fileName();
  return name + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + program;
}
