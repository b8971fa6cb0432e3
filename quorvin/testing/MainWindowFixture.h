#pragma once
// A Quorvin main window for window tests: its own program folder (one template and
// the macros a test gives), a folder for documents, and remembered settings kept away
// from the user's.

#include <QAction>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>

#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit1.h"

struct TMainWindowFixture {
  TSettingsFolder settings;
  TScriptedPrompter prompter;
  TTempFolder folder;   // the documents
  TTempFolder program;  // the program's folder
  quorvin::TForm1 form{prompter, program.Path().string()};

  // `macros`: the lines of the program's template.ini.
  explicit TMainWindowFixture(const std::string& macros) {
    program.Write("template/page.html",
                  "<title>{{..TITLE..}}</title>\n{{..HERE..}}\n{{..HEREENDOPERATORS..}}\n");
    program.Write("template.ini", macros);
  }

  void Show() {
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  void Trigger(const char* action) { Child<QAction>(form, action)->trigger(); }
  // `text` typed into `control`, which takes the focus first.
  void Type(const char* control, const QString& text) {
    auto* widget = Child<QWidget>(form, control);
    widget->setFocus();
    QTest::keyClicks(widget, text);
  }
};
