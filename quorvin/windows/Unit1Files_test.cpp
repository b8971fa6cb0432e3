// Quorvin's main window and its files: where the dialogs start, the names they
// propose, Recent files, and what the status line says after a Save or an export;
// and the size at which the window opens.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "ControlsCutOff.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "TextsCutOff.h"
#include "Unit1.h"

using quorvin::TForm1;

namespace {

struct TWindow : TMainWindowFixture {
  TWindow() : TMainWindowFixture("new line=\n") {}
  QString Status() const { return form.statusBar()->currentMessage(); }
  const TFileDialogRequest& LastDialog() const { return *prompter.lastRequest; }
};

// `path` with the home folder shown as "~", as the status line shows folders.
QString ForPeople(const std::filesystem::path& folder) {
  const QString text = QString::fromStdString(folder.string());
  const QString home = QDir::homePath();
  return text.startsWith(home + "/") ? "~" + text.mid(home.size()) : text;
}

}  // namespace

class TForm1FilesTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialogs start beside the open document; without one, in the folder of the
  // document last opened or saved, also in a later run. Save proposes CLASS.ini.
  void dialogsStartWhereTheWorkIs() {
    TWindow w;
    const std::string opened = w.folder.Write("geometry/TCircle.ini", "class=TCircle\n");
    const std::string geometry = (w.folder.Path() / "geometry").string();
    w.prompter.files = {opened};
    w.Trigger("Open1");
    w.prompter.files = {std::nullopt};
    w.Trigger("SaveAs1");
    QCOMPARE(w.LastDialog().folder, geometry);
    QCOMPARE(w.LastDialog().name, std::string("TCircle.ini"));

    // Another run, the same remembered settings: no document, the last folder.
    TScriptedPrompter prompter;
    TForm1 later(prompter, w.program.Path().string());
    auto* edit = Child<QLineEdit>(later, "Edit4");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("TStopwatch"));
    prompter.files = {std::nullopt};
    Child<QAction>(later, "Save")->trigger();
    QCOMPARE(prompter.lastRequest->folder, geometry);
    QCOMPARE(prompter.lastRequest->name, std::string("TStopwatch.ini"));
    prompter.choices = {TAnswer::No};
    prompter.files = {std::nullopt};
    Child<QAction>(later, "Open1")->trigger();
    QCOMPARE(prompter.lastRequest->folder, geometry);
    QCOMPARE(prompter.lastRequest->name, std::string());
  }

  // Entries of Recent files with the same name show their folders.
  void recentFilesOfTheSameNameShowTheirFolders() {
    TWindow w;
    const std::string a = w.folder.Write("a/TCircle.ini", "class=TCircle\n");
    const std::string b = w.folder.Write("b/TCircle.ini", "class=TCircle\n");
    const std::string c = w.folder.Write("c/TOther.ini", "class=TOther\n");
    for (const auto& path : {a, b, c}) w.form.OpenFile(path);
    auto* recent = Child<QMenu>(w.form, "RecentFiles1");
    emit recent->aboutToShow();
    QStringList labels;
    for (const QAction* action : recent->actions()) labels << action->text();
    QCOMPARE(labels,
             (QStringList{"&1 TOther.ini", "&2 TCircle.ini — " + ForPeople(w.folder.Path() / "b"),
                          "&3 TCircle.ini — " + ForPeople(w.folder.Path() / "a")}));
  }

  // The status line says what a Save and an export did, by menu and by the button.
  // What the status line said was of the document before another one, new or opened.
  void anotherDocumentStartsWithAnEmptyStatusLine_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "New1";
    QTest::newRow("open") << "Open1";
  }
  void anotherDocumentStartsWithAnEmptyStatusLine() {
    QFETCH(QString, command);
    TWindow w;
    w.Show();
    w.Type("Edit4", QStringLiteral("TStopwatch"));
    w.prompter.files = {w.folder.File("TStopwatch.ini")};
    w.Trigger("Save");
    QVERIFY(!w.Status().isEmpty());
    w.prompter.files = {w.folder.Write("other.ini", "class=TOther\n")};
    w.Trigger(command.toLatin1().constData());
    QCOMPARE(w.Status(), QString());
    QVERIFY(w.prompter.unexpected.empty());
  }

  void theStatusLineSaysWhatWasSavedAndWritten() {
    TWindow w;
    w.Show();
    QCOMPARE(w.Status(), QString());
    w.Type("Edit4", QStringLiteral("TStopwatch"));
    const std::string path = w.folder.File("TStopwatch.ini");
    const QString folder = ForPeople(w.folder.Path());
    w.prompter.files = {path};
    QTest::keyClick(Child<QWidget>(w.form, "Edit4"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.Status(), "Saved TStopwatch.ini in " + folder);
    w.Type("Edit1", QStringLiteral("stopwatch.h"));  // old news once the document changes
    QCOMPARE(w.Status(), QString());

    w.form.Document().Functions.AddItem("Start");
    w.form.Document().Events.AddItem("OnTick");
    QTest::mouseClick(Child<QWidget>(w.form, "Button1"), Qt::LeftButton);
    QCOMPARE(w.Status(), "Saved TStopwatch.ini; wrote 3 pages to " + folder);
    QVERIFY(std::filesystem::exists(w.folder.File("TStopwatch_Events.html")));

    Child<QLineEdit>(w.form, "Edit4")->clear();
    w.Trigger("ExportHTML1");  // refused: no class name
    QCOMPARE(w.Status(), QStringLiteral("Nothing saved, no pages written"));
    QCOMPARE(w.prompter.Messages().back(), std::string("Sorry the class have to be filled"));
  }

  // The window opens at a size at which every control and every caption shows whole.
  void everyControlShowsWholeAtTheOpeningSize() {
    TWindow w;
    w.Show();
    QCOMPARE(w.form.size(), QSize(660, 387));
    QCoreApplication::processEvents();
    QCOMPARE(ControlsCutOff(w.form).join(QStringLiteral("; ")), QString());
    QCOMPARE(TextsCutOff(w.form).join(QStringLiteral("; ")), QString());
  }
};

QTEST_MAIN(TForm1FilesTest)
#include "Unit1Files_test.moc"
