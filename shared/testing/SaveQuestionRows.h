#pragma once
// The rows of a window test of "Save ?": each command that drops a modified document,
// with each answer, and what must follow (MayDropWork). Both windows ask it the same
// way, so both tests take their rows from here.

#include <QString>
#include <QTest>
#include <initializer_list>
#include <utility>

#include "Prompter.h"

// Columns "command" (the action's name), "answer", "goesOn" (the command did its work)
// and "saved" (the typed change reached the file); a row "NAME-yes", "NAME-no" and
// "NAME-cancel" for each (NAME, action) of `commands`.
inline void AddSaveQuestionRows(
    std::initializer_list<std::pair<const char*, const char*>> commands) {
  QTest::addColumn<QString>("command");
  QTest::addColumn<TAnswer>("answer");
  QTest::addColumn<bool>("goesOn");
  QTest::addColumn<bool>("saved");
  for (const auto& [row, command] : commands) {
    QTest::addRow("%s-yes", row) << QString::fromLatin1(command) << TAnswer::Yes << true << true;
    QTest::addRow("%s-no", row) << QString::fromLatin1(command) << TAnswer::No << true << false;
    QTest::addRow("%s-cancel", row)
        << QString::fromLatin1(command) << TAnswer::Cancel << false << false;
  }
}
