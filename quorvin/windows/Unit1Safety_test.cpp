// The main window keeps files and changes safe: a file of another kind is never made
// the document's file, every change of a text marks the document whatever made it,
// every Save clears the mark, Save dialogs ask before they replace a file, the macro
// menu is reached from the edit menu by keyboard, and no control is cut off.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "ControlsCutOff.h"
#include "MacroPopup.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "TextChanges.h"
#include "TextCodec.h"
#include "Unit1.h"
#include "Unit2.h"

using quorvin::TForm1;

namespace {

// One main window over a program folder with a template and two macros.
struct TWindow : TMainWindowFixture {
  TWindow() : TMainWindowFixture("new line=\nbold=<B></B>\n") {}

  std::vector<std::string> RecentFiles() {
    auto* menu = Child<QMenu>(form, "RecentFiles1");
    emit menu->aboutToShow();
    std::vector<std::string> files;
    for (const QAction* action : menu->actions()) files.push_back(action->toolTip().toStdString());
    return files;
  }
  // What the dialogs and questions were, in order: "file:Save", "question:TEXT" ...
  QStringList Prompts() const {
    QStringList prompts;
    for (const auto& s : prompter.shown)
      prompts << QString::fromStdString(s.kind + ":" + (s.kind == "file" ? s.detail : s.text));
    return prompts;
  }
};

// The control must be a QLineEdit or a QPlainTextEdit, since the second cast is used without a
// check.
QString TextOf(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return qobject_cast<QPlainTextEdit*>(control)->toPlainText();
}

}  // namespace

class TForm1SafetyTest : public QObject {
  Q_OBJECT

 private slots:
  void filesOfAnotherKindAreNotMadeTheDocumentsFile_data() {
    using namespace std::string_literals;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("byDialog");
    // The s suffix keeps the bytes behind the embedded zeros. Converted from a plain char pointer,
    // the text would end at the first zero, after eight bytes.
    const auto image = QByteArray::fromStdString("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\n"s);
    const QByteArray page("<html>\n<p>Some help</p>\n</html>\n");
    QTest::newRow("imageByOpen") << image << true;
    QTest::newRow("imageFromTheCommandLine") << image << false;
    QTest::newRow("pageByOpen") << page << true;
    QTest::newRow("pageFromTheCommandLine") << page << false;
  }

  // The window says so and keeps an untitled document: the next Save asks for a
  // name, and the file keeps its bytes.
  void filesOfAnotherKindAreNotMadeTheDocumentsFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, byDialog);
    TWindow w;
    // The page rows use the name image.png too, so here the refusal can only come from the content
    // of the file.
    const auto foreign = w.folder.Write("image.png", bytes.toStdString());
    if (byDialog) {
      w.prompter.files.push_back(foreign);
      w.Trigger("Open1");
    } else {
      QVERIFY(!w.form.OpenFile(foreign));
    }
    // Both ways must give exactly one message, with the full path in it.
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{foreign + " is not a class document"});
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quorvin"));
    QCOMPARE(w.form.Document().FileName, std::string());
    QCOMPARE(w.RecentFiles(), std::vector<std::string>{});

    // The window is shown only now: the refusal has to work before the first show, while typing
    // needs an active window.
    w.Show();
    w.Type("Edit4", QStringLiteral("TQueue"));
    const auto chosen = w.folder.File("queue.ini");
    w.prompter.files.push_back(chosen);
    QTest::keyClick(&w.form, Qt::Key_F2);
    // A file dialog as the last prompt proves that the document had no name. Had the refused path
    // been kept, F2 would have written over the foreign file without asking.
    QCOMPARE(w.prompter.shown.back().kind, std::string("file"));
    QCOMPARE(TTempFolder::Read(foreign), bytes.toStdString());
    QVERIFY(TTempFolder::Read(chosen).find("class=TQueue\n") != std::string::npos);
  }

  void anEmptyFileIsAnEmptyDocument() {
    TWindow w;
    const auto empty = w.folder.Write("empty.ini", "");
    // Zero bytes are no foreign content: the file is accepted, gives its name to the title, and
    // leaves no star there.
    QVERIFY(w.form.OpenFile(empty));
    QVERIFY(w.prompter.Messages().empty());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("empty.ini - Quorvin"));
  }

  void everyChangeOfATextMarksTheDocument_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("way");
    // Each control is paired with each way, so a way added to kTextChangeWays is tested on all
    // three controls without a change here.
    for (const char* control : {"Edit1", "Edit4", "RichEdit1"})
      for (const char* way : kTextChangeWays)
        QTest::addRow("%s-%s", control, way) << QString::fromLatin1(control) << way;
  }

  void everyChangeOfATextMarksTheDocument() {
    QFETCH(QString, control);
    QFETCH(QString, way);
    TWindow w;
    // The one introduction line gives RichEdit1 some text before the change, as the class name
    // does for Edit4.
    const auto path = w.folder.Write("doc.ini", "class=TQueue\nlinesintroduce=1\nA queue.\n");
    QVERIFY(w.form.OpenFile(path));
    w.Show();
    QVERIFY(!w.form.IsModified());  // showing the read document is no change
    auto* widget = Child<QWidget>(w.form, control.toLatin1().constData());
    const QString before = TextOf(widget);
    ChangeText(widget, way);
    // This guards the test itself: if a way did nothing to the control, the checks of the mark
    // would say nothing about it.
    QVERIFY(TextOf(widget) != before);
    QVERIFY(w.form.IsModified());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("doc.ini* - Quorvin"));
    // Closing asks, and Yes keeps the change.
    w.prompter.choices = {TAnswer::Yes};
    // close() returns true only when the window accepts the close event, so the save behind Yes
    // must have succeeded. No file dialog is scripted, because the document already has a name.
    QVERIFY(w.form.close());
    QCOMPARE(w.Prompts(), QStringList{QStringLiteral("question:Save ?")});
    // Each way has to leave "zé" in the control. The accented letter also checks that the codec
    // writes it with the same bytes as this source holds.
    QVERIFY(TTempFolder::Read(path).find("zé") != std::string::npos);
  }

  // What is typed goes into the document as it is typed, before any command reads
  // it, in the document's own bytes; the other texts keep theirs. A text set to what
  // the document holds already is no change.
  void typingGoesIntoTheDocumentAtOnce_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("field");
    const char* controls[] = {"Edit1", "Edit2", "Edit3", "Edit4", "RichEdit1"};
    for (int field = 0; field < 5; ++field)
      QTest::newRow(controls[field]) << controls[field] << field;
  }

  void typingGoesIntoTheDocumentAtOnce() {
    QFETCH(QString, control);
    QFETCH(int, field);
    TWindow w;
    // Windows-1250 bytes, shown one character per byte.
    const auto path = w.folder.Write("doc.ini",
                                     "headerfile=\x8A.h\nlibrary=lib\xE8\nplaceinlibrary=Lists\n"
                                     "linesintroduce=2\nA queue \xE1.\nOf items.\nclass=TQueue\n");
    QVERIFY(w.form.OpenFile(path));
    w.Show();
    const auto texts = [&w] {
      const auto& d = w.form.Document();
      std::string introduction;
      for (const auto& line : d.Introduce) introduction += line + "|";
      return std::vector<std::string>{d.HeaderFile, d.Library, d.PlaceInLibrary, d.Class,
                                      introduction};
    };
    const auto before = texts();
    auto* widget = Child<QWidget>(w.form, control.toLatin1().constData());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      edit->setText(edit->text());
    } else {
      auto* memo = qobject_cast<QPlainTextEdit*>(widget);
      memo->setPlainText(memo->toPlainText());
    }
    QVERIFY(!w.form.IsModified());
    QCOMPARE(texts(), before);

    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(widget, QStringLiteral("2"));
    auto expected = before;
    if (control == "RichEdit1")
      expected[4] = "A queue \xE1.|Of items.2|";
    else
      expected[field] += "2";
    QCOMPARE(texts(), expected);
    QVERIFY(w.form.IsModified());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("doc.ini* - Quorvin"));
  }

  void everySaveClearsTheMarkAndEntersRecentFiles_data() {
    QTest::addColumn<QString>("save");
    QTest::newRow("exportsFirstSave") << "export";
    QTest::newRow("exportOfASavedDocument") << "exportAgain";
    QTest::newRow("saveQuestionYesBeforeOpen") << "question";
    QTest::newRow("saveAs") << "saveAs";
  }

  void everySaveClearsTheMarkAndEntersRecentFiles() {
    QFETCH(QString, save);
    TWindow w;
    w.Show();
    w.Type("Edit4", QStringLiteral("TQueue"));
    const auto path = w.folder.File("queue.ini");
    // The first Save gives the document its name and clears the mark; typing in Edit1 sets it
    // again. The export below then has a change to save but no reason to ask for a file.
    if (save == "exportAgain") {
      w.prompter.files.push_back(path);
      w.Trigger("Save");
      w.Type("Edit1", QStringLiteral("queue.h"));
    }
    // The prefix covers both export rows. Only "export" gets a scripted file, as "exportAgain"
    // saves to the path it already has.
    if (save.startsWith("export")) {
      if (save == "export") w.prompter.files.push_back(path);
      QTest::mouseClick(Child<QPushButton>(w.form, "Button1"), Qt::LeftButton);
      // The page is named after the class, not after the document, and lands in the folder where
      // the document was saved.
      QVERIFY(std::filesystem::exists(w.folder.Path() / "TQueue.html"));
    } else if (save == "question") {
      const auto other = w.folder.Write("other.ini", "class=TOther\n");
      w.prompter.choices = {TAnswer::Yes};
      w.prompter.files = {path, other};  // the Save's dialog, then the Open's
      w.Trigger("Open1");
      QCOMPARE(w.form.Document().FileName, other);
      // The newest comes first: queue.ini was saved before other.ini was opened.
      QCOMPARE(w.RecentFiles(), (std::vector<std::string>{other, path}));
      // The checks below expect queue.ini as the current document, but here other.ini has taken
      // its place.
      return;
    } else {
      w.prompter.files.push_back(path);
      w.Trigger("SaveAs1");
    }
    QVERIFY(!w.form.IsModified());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("queue.ini - Quorvin"));
    QCOMPARE(w.RecentFiles(), std::vector<std::string>{path});
    QVERIFY(TTempFolder::Read(path).find("class=TQueue\n") != std::string::npos);
    // Nothing left to save: New asks nothing.
    w.Trigger("New1");
    // The last prompt is still the dialog of a save, so New added no question after it.
    QCOMPARE(w.prompter.shown.back().kind, std::string("file"));
  }

  void saveDialogsAskBeforeReplacingAFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("replace");
    for (const char* command : {"Save", "SaveAs1"}) {
      QTest::addRow("%s-replace", command) << QString::fromLatin1(command) << true;
      QTest::addRow("%s-chooseAnother", command) << QString::fromLatin1(command) << false;
    }
  }

  void saveDialogsAskBeforeReplacingAFile() {
    QFETCH(QString, command);
    QFETCH(bool, replace);
    TWindow w;
    w.Show();
    w.Type("Edit4", QStringLiteral("TQueue"));
    const auto taken = w.folder.Write("taken.ini", "class=TTaken\n");
    const auto other = w.folder.File("other.ini");
    // Both files are queued in either row. When the replacement is refused, the dialog comes back
    // and takes the second one, which does not exist yet and so raises no question.
    w.prompter.files = {taken, other};
    w.prompter.answers = {replace};
    w.Trigger(command.toLatin1().constData());
    const QStringList asked{"file:Save", "question:taken.ini already exists. Replace it ?"};
    QCOMPARE(w.Prompts(), replace ? asked : asked + QStringList{"file:Save"});
    const auto written = replace ? taken : other;
    QCOMPARE(w.form.Document().FileName, written);
    QVERIFY(TTempFolder::Read(written).find("class=TQueue\n") != std::string::npos);
    // A refused replacement must leave the old file as it was.
    if (!replace) QCOMPARE(TTempFolder::Read(taken), std::string("class=TTaken\n"));
    // Assigning the list drops other.ini, which is still queued in the replace rows; otherwise
    // Open would be given that file.
    w.prompter.files = {taken};
    w.Trigger("Open1");
    // A question about replacing would follow the dialog and be the last prompt. Open takes an
    // existing file without one.
    QCOMPARE(w.Prompts().constLast(), QStringLiteral("file:Open"));
  }

  // Shift+F10 over a text opens its edit menu, which holds the macro menu: a macro
  // goes into the text the menu was opened over.
  void theEditMenuOfATextOffersTheMacros_data() {
    QTest::addColumn<bool>("itemText");
    QTest::newRow("introduction") << false;
    QTest::newRow("itemText") << true;
  }

  void theEditMenuOfATextOffersTheMacros() {
    QFETCH(bool, itemText);
    TWindow w;
    w.Show();
    auto* macros = Child<TMacroPopup>(w.form, "PopupT");
    // The document and the codec are declared before the editor, so they outlive it.
    TClassDocument document;
    document.Functions.AddItem("Area");
    TTextCodec codec;
    TForm2 editor(w.prompter);
    QWidget* window = &w.form;
    QPlainTextEdit* memo = w.form.Memo();
    if (itemText) {
      // The editor is handed the main window's own macro menu, so one TMacroPopup serves both
      // windows and must insert into whichever text it was opened over.
      editor.Open(document, TItemKind::ikFunctions, codec, macros);
      editor.show();
      QApplication::setActiveWindow(&editor);
      QVERIFY(QTest::qWaitForWindowActive(&editor));
      window = &editor;
      memo = Child<QPlainTextEdit>(editor, "RichEdit1");
    }
    memo->setFocus();
    QTRY_COMPARE(window->focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    // The assignment is repeated until a pop-up is active; until then the cast gives null. The
    // inner parentheses mark the assignment as intended.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(menu->objectName(), QStringLiteral("EditMenu"));
    QAction* submenu = nullptr;
    QStringList labels;
    for (QAction* action : menu->actions()) {
      labels << action->text();
      // The pointers are compared, so the submenu must be the main window's macro menu itself and
      // not a copy with equal entries.
      if (action->menu() == macros) submenu = action;
    }
    QVERIFY2(submenu, qPrintable(labels.join(QLatin1Char('|'))));
    // The text after the tab is the shortcut, which may or may not be part of the label. Finding
    // Paste shows that the usual entries are still there beside the macros.
    QVERIFY(labels.indexOf(QRegularExpression(QStringLiteral("^&Paste(\t.*)?$"))) >= 0);
    // By keyboard: to the submenu (its access key), then Enter on the second entry.
    QTest::keyClick(menu, Qt::Key_M);
    QTRY_VERIFY(macros->isVisible());
    // Index 1 is the template.ini line "bold=<B></B>". Only the part after the equals sign goes
    // into the text, as the last check shows.
    macros->setActiveAction(macros->actions().at(1));
    QTest::keyClick(macros, Qt::Key_Return);
    QTRY_VERIFY(!macros->isVisible());
    QCOMPARE(memo->toPlainText(), QStringLiteral("<B></B>"));
  }

  // At its minimum size, and below it, the window shows every control whole.
  void everyControlStaysWholeAtTheMinimumSize() {
    TWindow w;
    w.Show();
    const QSize minimum = w.form.minimumSize();
    QVERIFY(minimum.width() <= 660 && minimum.height() <= 387);  // the first size fits
    // The second size is meant to be too small, so Qt has to hold the window at its minimum; both
    // rounds therefore end at the same size.
    for (const QSize size : {minimum, QSize(300, 200)}) {
      w.form.resize(size);
      QTRY_COMPARE(w.form.size(), minimum);
      // Pending layout events must be handled first, or the controls would be measured at their
      // old places.
      QCoreApplication::processEvents();
      QCOMPARE(ControlsCutOff(w.form), QStringList());
    }
  }

  // The first start: the window is on the screen, also when the screen is small.
  void theWindowStartsOnTheScreen() {
    TWindow w;
    w.Show();
    const QRect area = w.form.screen()->availableGeometry();
    const QRect frame = w.form.frameGeometry();
    // The frame includes the title bar and borders, and the available area leaves out space the
    // desktop reserves, such as a task bar. The message gives the numbers needed to understand a
    // failure on another screen.
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 (minimum %5x%6) on %7x%8")
                                                  .arg(frame.left())
                                                  .arg(frame.top())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(w.form.minimumWidth())
                                                  .arg(w.form.minimumHeight())
                                                  .arg(area.width())
                                                  .arg(area.height())));
  }
};

// Supplies main(), with a QApplication made before the tests run. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TForm1SafetyTest)
#include "Unit1Safety_test.moc"
