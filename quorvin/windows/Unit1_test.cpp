/*
 * Drives the main window with keys, clicks and menu commands, then checks what stands in its
 * controls, in its document and in the files on disk. Every test has its own window and folders,
 * so nothing carries over between tests. File dialogs, questions and messages go to a scripted
 * prompter: answers are queued before the command that asks, and the record of what was shown is
 * read afterwards. The rename dialog and the About box are real modal windows, answered by a
 * callback that has to be in place before the action that opens them.
 */
#include "Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "Memo.h"
#include "Mnemonics.h"
#include "NamedChild.h"
#include "SaveQuestionRows.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit3.h"
#include "Unit4.h"
#include "WhenModalShows.h"

using quorvin::TForm1;

// Lets a data row carry a TAnswer, which QFETCH reads back in the test of the save question.
Q_DECLARE_METATYPE(TAnswer)

namespace {

// The TCircle golden document's file, as the core's tests have it.
const std::string kExampleFile = CORE_TESTDATA_DIR "/TCircle.ini";

// One main window over a fresh program folder, answering through a scripted prompter.
struct TWindow {
  // The form stays last: it is handed the prompter and the path of the program folder, so both
  // must exist before it and outlive it.
  TSettingsFolder settings;
  TScriptedPrompter prompter;
  // Kept apart from the program folder, so that a test can find this one empty, or count its
  // files, without meeting template.ini.
  TTempFolder folder;   // the documents
  TTempFolder program;  // the program's folder
  TForm1 form{prompter, program.Path().string()};

  // The program folder as installed: the first showing finds a template folder and
  // template.ini, and has nothing to report.
  TWindow() {
    // Runs after the form has been built, which is early enough because the folder is read at the
    // first showing and not in the form's constructor.
    std::filesystem::create_directory(program.Path() / "template");
    program.Write("template.ini", "new line=\n");
  }

  // Qt ignores trigger() on a disabled action, so a command that is wrongly disabled shows up as a
  // missing effect and not as an error here.
  void Trigger(const char* action) { Child<QAction>(form, action)->trigger(); }
  // What a control shows, without the marks of its access key.
  QString Text(const char* control) const {
    // Tries an edit line, then a label, and takes anything else for a push button. The text of an
    // edit line is returned as it is, because an ampersand in it is a character the user typed and
    // not the mark of an access key.
    if (auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(control))) return edit->text();
    if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(control)))
      return WithoutMnemonic(label->text());
    return WithoutMnemonic(Child<QPushButton>(form, control)->text());
  }
  QString MemoText() const { return form.Memo()->toPlainText(); }
  // Runs Open with the dialog answered by `path`.
  void Open(const std::string& path) {
    // The answer has to be queued before the command runs, since the dialog asks for it during the
    // trigger.
    prompter.files.push_back(path);
    Trigger("Open1");
  }
  // Runs Save; a dialog, if one comes, is answered by `path`.
  void SaveAs(const std::string& path) {
    // If the document has a file already, Save asks nothing and the path stays queued, where a
    // later dialog could take it. Tests that save such a document call Trigger instead.
    prompter.files.push_back(path);
    Trigger("Save");
  }
};

// Answers the rename dialog when it shows: `typed` replaces the caption, then "Ok"
// (or Escape). `answered` tells that the dialog really was shown.
void AnswerRename(const QString& typed, bool ok, bool& answered) {
  // The callback runs after this function has returned. The text and the choice are therefore
  // copied into it, while `answered` is a reference to a variable of the caller, which must still
  // be alive when the dialog shows.
  WhenModalShows<TForm3>([typed, ok, &answered](TForm3& dialog) {
    auto* edit = Child<QLineEdit>(dialog, "Edit1");
    // Delete is needed even when nothing is typed afterwards: with an empty text it leaves the
    // edit line empty, which is how a rename to an empty caption is tested.
    QTest::keyClick(edit, Qt::Key_Delete);  // the caption is selected
    QTest::keyClicks(edit, typed);
    if (ok)
      QTest::mouseClick(Child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    else
      QTest::keyClick(edit, Qt::Key_Escape);
    answered = true;
  });
}

// Types `text` at the end of a control, as a user does: with the focus in it.
void TypeInto(TForm1& form, const char* control, const QString& text) {
  auto* widget = Child<QWidget>(form, control);
  widget->setFocus();
  // Ctrl+End and not End, since in the memo End alone goes to the end of the current line and the
  // text would land in the middle of the introduction.
  QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(widget, text);
}

// Looks for a whole line. The break put in front lets the first line of the file match, and the
// break behind keeps a longer line out: "class=TCircle" is not found in a file that holds
// "class=TCircleChanged". A last line without a line break does not match.
bool HasLine(const std::string& path, const std::string& line) {
  return ("\n" + TTempFolder::Read(path)).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

class TForm1Test : public QObject {
  Q_OBJECT

 private slots:
  void controlsHaveTheirNamesAndCaptions() {
    TWindow w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quorvin"));
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "Header file"},
        {"Label2", "Library"},
        {"Label5", "Place in library"},
        {"Label3", "Introduce"},
        {"Label6", "<HTML> on the front line = not code line"},
        {"Label4", "Class"},
        {"Label7", "Template for export"},
        {"Button1", "Export HTML"},
        {"Button3", "Function"},
        {"Button4", "Properties"},
        {"Button6", "Events"},
    };
    for (const auto& [name, caption] : captions)
      QCOMPARE(w.Text(name), QString::fromLatin1(caption));
    // The caption starts with "<HTML>". A label left to detect its format could take it for markup
    // and swallow the tag.
    QCOMPARE(Child<QLabel>(w.form, "Label6")->textFormat(), Qt::PlainText);
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) QCOMPARE(w.Text(name), QString());
    auto* pomEdit = Child<QLineEdit>(w.form, "PomEdit");
    QCOMPARE(pomEdit->text(), QStringLiteral("PomEdit"));
    // isHidden() tells that the control itself was hidden. isVisible() would prove nothing here,
    // as the window has not been shown and no control in it is visible.
    QVERIFY(pomEdit->isHidden());
    auto* checkBox = Child<QCheckBox>(w.form, "CheckBox1");
    QCOMPARE(WithoutMnemonic(checkBox->text()), QStringLiteral("NO proporcional font"));
    QVERIFY(checkBox->isChecked());
    QCOMPARE(w.form.Memo()->objectName(), QStringLiteral("RichEdit1"));
    QCOMPARE(Child<QListWidget>(w.form, "FileListBox1")->count(), 0);

    // The short cuts are pressed in the keys' tests.
    const std::pair<const char*, const char*> actions[] = {
        {"New1", "&New"},
        {"Open1", "&Open"},
        {"Save", "&Save"},
        {"SaveAs1", "Save &As..."},
        {"ExportHTML1", "Export &HTML"},
        {"Openmacromenu1", "Open &macro menu"},
        {"Exit1", "E&xit"},
        {"About1", "&About"},
        {"Sd1", "Set&Text"},
        {"MenuItem1", "Set&Text"},
        {"MenuItem2", "Set&Text"},
    };
    // Menu texts are compared with the mark of the access key, unlike the captions above. Three
    // actions read "Set&Text", one for the pop-up menu of each kind button.
    for (const auto& [name, text] : actions)
      QCOMPARE(Child<QAction>(w.form, name)->text(), QString::fromLatin1(text));
    // Ctrl+S saves, and F2 as well, though only the first short cut shows.
    QCOMPARE(Child<QAction>(w.form, "Save")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F2)}));
    QCOMPARE(Child<QMenu>(w.form, "File1")->title(), QStringLiteral("&File"));
    QCOMPARE(Child<QMenu>(w.form, "PopupMenu1")->actions(),
             QList<QAction*>{Child<QAction>(w.form, "Sd1")});
  }

  // Each edit line takes 512 characters; what is typed past them is not taken.
  void editLinesTakeAtMost512Characters_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void editLinesTakeAtMost512Characters() {
    QFETCH(QString, control);
    TWindow w;
    // 511 characters and three more make 514: "b" is the 512th and is taken, "c" and "d" are past
    // the limit.
    TypeInto(w.form, control.toLatin1().constData(), QString(511, QLatin1Char('a')) + "bcd");
    QCOMPARE(w.Text(control.toLatin1().constData()), QString(511, QLatin1Char('a')) + "b");
  }

  // A long line of the introduction stays one line on the screen, scrolled sideways.
  void theIntroductionDoesNotWrapLongLines() {
    TWindow w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    auto* memo = w.form.Memo();
    // Enough letters for about four widths of the memo. With a memo of 600 pixels and an "m" of
    // 10, that is 4 * 600 / 10 + 1 = 241 letters, or 2410 pixels. The width is only known once the
    // window is shown.
    const QString line(4 * memo->width() / memo->fontMetrics().horizontalAdvance('m') + 1,
                       QLatin1Char('m'));
    memo->insertPlainText(line);
    // The range of the scroll bar may be updated after the insertion, hence the waiting check. One
    // layout line in the block then shows that the text runs sideways and is not wrapped.
    QTRY_VERIFY(memo->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(memo->document()->firstBlock().layout()->lineCount(), 1);
  }

  // A class document typed into the window, saved, and opened again in another window.
  void typedDocumentComesBack() {
    TWindow w;
    w.form.show();
    // F2 is a shortcut of the Save action, and Qt runs a window's shortcuts only while that window
    // is active.
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    const std::pair<const char*, const char*> typed[] = {
        {"Edit1", "shapes.h"}, {"Edit2", "geometry"}, {"Edit3", "Shapes"}, {"Edit4", "TCircle"}};
    for (const auto& [name, text] : typed) {
      auto* edit = Child<QLineEdit>(w.form, name);
      edit->setFocus();
      QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    w.form.Memo()->setFocus();
    QTest::keyClicks(w.form.Memo(), QStringLiteral("A circle in the plane."));
    QTest::keyClick(w.form.Memo(), Qt::Key_Return);
    QTest::keyClicks(w.form.Memo(), QStringLiteral("Circles are compared by radius."));
    // The items come from the items editor; here they go into the document directly.
    auto& doc = w.form.Document();
    // AddItem returns the place of the new item, which SetItemText needs as its first argument.
    doc.Functions.SetItemText(doc.Functions.AddItem("Area"),
                              {"double Area() const;", "Returns the area."});
    doc.Properties.SetItemText(doc.Properties.AddItem("Radius"), {"double Radius;"});

    const auto path = w.folder.File("TCircle.ini");
    w.prompter.files.push_back(path);
    QTest::keyClick(w.form.Memo(), Qt::Key_F2);
    // Compared as a whole with the example file, so the order of the keys, the default captions
    // and the line ends count as well as the texts.
    QCOMPARE(TTempFolder::Read(path), TTempFolder::Read(kExampleFile));
    QCOMPARE(w.form.Document().FileName, path);

    // The second window has its own prompter and folders; the file is all it shares with the
    // first.
    TWindow other;
    other.Open(path);
    for (const auto& [name, text] : typed) QCOMPARE(other.Text(name), QString::fromLatin1(text));
    QCOMPARE(other.MemoText(),
             QStringLiteral("A circle in the plane.\nCircles are compared by radius."));
    QCOMPARE(other.Text("Label1"), QStringLiteral("Header file"));
    QCOMPARE(other.Text("Button6"), QStringLiteral("Events"));
    QCOMPARE(other.form.Document().Functions.Names, std::vector<std::string>{"Area"});
    QCOMPARE(other.form.Document().Properties.Texts, std::vector<TLines>{TLines{"double Radius;"}});
    QCOMPARE(w.prompter.shown.size(), std::size_t(1));  // the file dialog, nothing else
    QCOMPARE(other.prompter.Messages(), std::vector<std::string>());
  }

  void newClearsEverythingWithoutAsking() {
    TWindow w;
    // The extra line gives the function button a caption other than its default, so that New can
    // be seen to bring "Function" back.
    const auto path =
        w.folder.Write("doc.ini", TTempFolder::Read(kExampleFile) + "functionsname=Methods\n");
    w.Open(path);
    QCOMPARE(w.Text("Button3"), QStringLiteral("Methods"));
    // Drops the record of the Open dialog, so that the list stays empty only if New asks nothing.
    // New is silent because the opened document has no changes.
    w.prompter.shown.clear();
    w.Trigger("New1");
    QVERIFY(w.prompter.shown.empty());
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) QCOMPARE(w.Text(name), QString());
    QCOMPARE(w.MemoText(), QString());
    QCOMPARE(w.Text("Button3"), QStringLiteral("Function"));
    QCOMPARE(w.Text("Label1"), QStringLiteral("Header file"));
    QVERIFY(w.form.Document().Functions.Empty());
    QVERIFY(w.form.Document().Properties.Empty());
    QCOMPARE(w.form.Document().FileName, std::string());
    QVERIFY(TTempFolder::Read(path).ends_with("functionsname=Methods\n"));  // nothing saved
  }

  void cancelledDialogs() {
    TWindow w;
    Child<QLineEdit>(w.form, "Edit4")->setText(QStringLiteral("TTyped"));
    // An empty optional answers a file dialog as cancelled.
    w.prompter.files.push_back(std::nullopt);
    w.Trigger("Save");
    QVERIFY(std::filesystem::is_empty(w.folder.Path()));  // Save wrote nothing
    QCOMPARE(w.Text("Edit4"), QStringLiteral("TTyped"));

    w.prompter.choices = {TAnswer::No};  // the text set is a change: "Save ?" first
    w.prompter.files.push_back(std::nullopt);
    w.Trigger("Open1");
    QCOMPARE(w.Text("Edit4"), QString());  // Open cleared the document first
    QCOMPARE(w.form.Document().FileName, std::string());
    QVERIFY(w.prompter.Messages().empty());
    QVERIFY(w.prompter.unexpected.empty());
  }

  void failedOpenShowsWhatWasReadAndForgetsTheFile() {
    TWindow w;
    // The class line comes before a line of 1100 characters, longer than the reader takes, so the
    // failure happens with part of the document read.
    const auto path = w.folder.Write("bad.ini", "class=TPart\n" + std::string(1100, 'x') + "\n");
    w.Open(path);
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{"Error read !!!"});
    // Open keeps the part read before the error on show. OpenFile from the command line ends the
    // same error with an empty document.
    QCOMPARE(w.Text("Edit4"), QStringLiteral("TPart"));
    // A later Save asks where to write instead of overwriting the file.
    w.SaveAs(w.folder.File("elsewhere.ini"));
    QVERIFY(TTempFolder::Read(path).starts_with("class=TPart\nxxx"));
    QVERIFY(HasLine(w.folder.File("elsewhere.ini"), "class=TPart"));
  }

  // Texts an edit line takes but a line of the file cannot hold: Save refuses them
  // and the file keeps what it had.
  void saveRefusesTextsTheFileCannotHold_data() {
    // Typed text goes through key events and meets the limit of 512 characters; pasted text is
    // inserted directly and can bring a line break that no key would put into an edit line. Each
    // row uses one of the two and leaves the other empty.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    // The limit of an edit line counts characters and that of the file counts bytes. Here
    // "headerfile=" takes 11 bytes and the text 2 * 512 = 1024, so the line would have 1035.
    QTest::addColumn<QString>("message");
    // 512 characters (the typing limit) of two bytes each, after "headerfile=".
    QTest::newRow("longInBytes") << QString(600, QChar(0xE9)) << ""
                                 << "Line too long !!!";
    QTest::newRow("pastedLineBreak") << ""
                                     << "a.h\nclass=TOther"
                                     << "Line break in a text !!!";
  }

  void saveRefusesTextsTheFileCannotHold() {
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    TWindow w;
    const auto path = w.folder.Write("doc.ini", TTempFolder::Read(kExampleFile));
    w.Open(path);
    auto* edit = Child<QLineEdit>(w.form, "Edit1");
    edit->clear();
    for (const QChar ch : typed) {  // keyClicks takes ASCII only
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &key);
    }
    // 600 typed characters must have been cut to 512, and none typed gives 0. This also shows that
    // the events reached the edit line, without which the refusal below would be tested on an
    // empty text.
    QCOMPARE(edit->text().size(), std::min<qsizetype>(typed.size(), 512));
    edit->insert(pasted);
    w.Trigger("Save");
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{message.toStdString()});
    // The text is refused before the old file is touched, so a failed Save costs nothing that was
    // on disk.
    QCOMPARE(TTempFolder::Read(path), TTempFolder::Read(kExampleFile));
  }

  // Work typed into an opened document meets New, Open or closing; "Save ?" decides.
  void unsavedWorkIsDroppedOnlyAfterTheQuestion_data() {
    // The helper crosses the three commands with the answers to the question. Each row holds the
    // command, the answer, whether the command goes on and whether the file is written.
    AddSaveQuestionRows({{"exit", "Exit1"}, {"new", "New1"}, {"open", "Open1"}});
  }

  void unsavedWorkIsDroppedOnlyAfterTheQuestion() {
    QFETCH(QString, command);
    QFETCH(TAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    TWindow w;
    const auto old = TTempFolder::Read(kExampleFile);
    const auto path = w.folder.Write("doc.ini", old);
    const auto other = w.folder.Write("other.ini", "class=TOther\n");
    w.Open(path);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    TypeInto(w.form, "Edit4", QStringLiteral("Changed"));
    // Without this the first entry of the record would be the dialog of the Open above, and not
    // the question.
    w.prompter.shown.clear();
    w.prompter.choices.push_back(answer);
    // A path is queued only in the rows where Open gets as far as its dialog.
    if (goesOn && command == "Open1") w.prompter.files.push_back(other);

    w.Trigger(command.toLatin1().constData());
    QCOMPARE(w.prompter.shown.at(0).kind, std::string("question"));
    QCOMPARE(w.prompter.shown.at(0).text, std::string("Save ?"));
    QVERIFY(w.prompter.unexpected.empty());
    QVERIFY(w.prompter.Messages().empty());
    // The typed text stands behind the old class name, so a saved file has "class=TCircleChanged".
    // In the other rows the file must still hold its old bytes.
    QCOMPARE(HasLine(path, "class=TCircleChanged"), saved);
    if (!saved) QCOMPARE(TTempFolder::Read(path), old);
    // The window goes away in one case only: the command is Exit1 and the answer let it go on.
    // Cancel keeps it open.
    QCOMPARE(w.form.isVisible(), !(goesOn && command == "Exit1"));
    if (command == "Exit1") return;  // closed: what the controls hold is gone with it
    // After Open went on, the class of the other file is shown; after New the edit line is empty.
    // If the command stopped, the typed text is still there and the document is still marked.
    const QString shown = command == "Open1" ? QStringLiteral("TOther") : QString();
    QCOMPARE(w.Text("Edit4"), goesOn ? shown : QStringLiteral("TCircleChanged"));
    QCOMPARE(w.form.IsModified(), !goesOn);
  }

  // Yes, but the Save did not happen: the document and the window stay.
  void aSaveThatFailsKeepsTheDocument_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withFile");  // false: a new document, its dialog cancelled
    for (const char* command : {"Exit1", "New1", "Open1"}) {
      QTest::addRow("%s-writeFails", command) << command << true;
      QTest::addRow("%s-dialogCancelled", command) << command << false;
    }
  }

  void aSaveThatFailsKeepsTheDocument() {
    QFETCH(QString, command);
    QFETCH(bool, withFile);
    TWindow w;
    const auto old = TTempFolder::Read(kExampleFile);
    const auto path = w.folder.Write("doc.ini", old);
    if (withFile) w.Open(path);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    const QString text(1100, QLatin1Char('x'));  // more than a line of the file holds
    // With a file, the long line makes the write fail. Without one, a short text would save well,
    // and the cancelled dialog is what stops it.
    w.form.Memo()->setPlainText(withFile ? text : QStringLiteral("typed"));
    w.prompter.choices.push_back(TAnswer::Yes);
    if (!withFile) w.prompter.files.push_back(std::nullopt);

    w.Trigger(command.toLatin1().constData());
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.MemoText(), withFile ? text : QStringLiteral("typed"));
    QVERIFY(w.form.IsModified());
    // A failed write is reported, a cancelled dialog is not: the user ended the Save and needs no
    // message.
    QCOMPARE(w.prompter.Messages(),
             withFile ? std::vector<std::string>{"Line too long !!!"} : std::vector<std::string>{});
    QVERIFY(w.prompter.unexpected.empty());
    QCOMPARE(TTempFolder::Read(path), old);
    // A default directory_iterator is the end of the walk, so this counts the entries of the
    // folder. One entry, doc.ini, means that the failed Save left no partial or temporary file
    // beside it.
    QCOMPARE(std::size_t(std::distance(std::filesystem::directory_iterator(w.folder.Path()), {})),
             std::size_t(1));
  }

  // What does not change the document asks nothing: opening, saving, the font box,
  // a rename that keeps the caption.
  void noQuestionWhenNothingChanged() {
    TWindow w;
    w.Open(w.folder.Write("doc.ini", TTempFolder::Read(kExampleFile)));
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QTest::mouseClick(Child<QCheckBox>(w.form, "CheckBox1"), Qt::LeftButton);
    bool answered = false;
    // The caption is deleted and typed again as it was, then confirmed with Ok. The new caption
    // equals the old one, so the document must not be marked.
    AnswerRename(QStringLiteral("Header file"), true, answered);
    QTest::mouseDClick(Child<QLabel>(w.form, "Label1"), Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(!w.form.IsModified());
    // Now a real change, cleared again by the Save. The record is emptied after it, so that New
    // and Exit1 are both shown to ask nothing.
    TypeInto(w.form, "Edit1", QStringLiteral("x"));
    w.Trigger("Save");
    w.prompter.shown.clear();

    w.Trigger("New1");
    w.Trigger("Exit1");
    QVERIFY(!w.form.isVisible());
    QVERIFY(w.prompter.shown.empty());
  }

  // Each kind of change sets the flag, and the caption shows it with a "*".
  void changesShowInTheCaption_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("typedInAnEditLine") << "edit";
    QTest::newRow("typedInTheIntroduction") << "memo";
    QTest::newRow("captionRenamed") << "rename";
  }

  void changesShowInTheCaption() {
    QFETCH(QString, change);
    TWindow w;
    // A document without a file shows the program's name alone; with one, the file name stands in
    // front, without its folder.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quorvin"));
    const auto path = w.folder.Write("TCircle.ini", TTempFolder::Read(kExampleFile));
    w.Open(path);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("TCircle.ini - Quorvin"));
    if (change == "edit") TypeInto(w.form, "Edit2", QStringLiteral("x"));
    if (change == "memo") TypeInto(w.form, "RichEdit1", QStringLiteral("x"));
    if (change == "rename") {
      bool answered = false;
      AnswerRename(QStringLiteral("Include"), true, answered);
      QTest::mouseDClick(Child<QLabel>(w.form, "Label1"), Qt::LeftButton);
    }
    QVERIFY(w.form.IsModified());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("TCircle.ini* - Quorvin"));
    // The document has its file from the Open, so Save writes there without a dialog and the star
    // goes.
    w.Trigger("Save");
    QCOMPARE(w.form.windowTitle(), QStringLiteral("TCircle.ini - Quorvin"));
    QCOMPARE(w.prompter.shown.size(), std::size_t(1));  // the dialog of the Open only
  }

  void saveAsWritesANewFileThatBecomesTheDocumentsFile() {
    TWindow w;
    const auto old = TTempFolder::Read(kExampleFile);
    const auto path = w.folder.Write("doc.ini", old);
    w.Open(path);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    TypeInto(w.form, "Edit4", QStringLiteral("Changed"));

    w.prompter.files.push_back(std::nullopt);  // cancelled: nothing happens
    QTest::keyClick(&w.form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.form.Document().FileName, path);
    QVERIFY(w.form.IsModified());

    const auto copy = w.folder.File("copy.ini");
    w.prompter.files.push_back(copy);
    QTest::keyClick(&w.form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The request tells the prompter which kind of dialog it is; Save As must ask for a file to
    // write, not for one to open.
    QVERIFY(w.prompter.lastRequest->forSaving);
    QVERIFY(HasLine(copy, "class=TCircleChanged"));
    // The first file stays as it was opened: the typed change goes into the copy alone.
    QCOMPARE(TTempFolder::Read(path), old);
    QCOMPARE(w.form.Document().FileName, copy);
    QCOMPARE(w.form.windowTitle(), QStringLiteral("copy.ini - Quorvin"));

    // Typed behind the earlier change, which gives "TCircleChangedAgain" and shows that the
    // document went on after Save As and was not read again.
    TypeInto(w.form, "Edit4", QStringLiteral("Again"));
    w.Trigger("Save");  // Save now writes the new file without asking
    QVERIFY(HasLine(copy, "class=TCircleChangedAgain"));
    QCOMPARE(TTempFolder::Read(path), old);
    QVERIFY(w.prompter.unexpected.empty());
    QVERIFY(w.prompter.Messages().empty());
  }

  void saveAsThatFailsKeepsTheDocumentsFile() {
    TWindow w;
    const auto path = w.folder.Write("doc.ini", TTempFolder::Read(kExampleFile));
    w.Open(path);
    w.form.Memo()->setPlainText(QString(1100, QLatin1Char('x')));
    w.prompter.files.push_back(w.folder.File("copy.ini"));
    w.Trigger("SaveAs1");
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{"Line too long !!!"});
    // The document takes the new name only after the write has succeeded. If it were taken before,
    // the next Save would go to a file that was never written.
    QCOMPARE(w.form.Document().FileName, path);
    QVERIFY(!std::filesystem::exists(w.folder.File("copy.ini")));
    QVERIFY(w.form.IsModified());
  }

  // A file named on the command line: Open's messages, and an empty document when
  // it fails.
  void openFileFromTheCommandLine_data() {
    QTest::addColumn<QString>("content");  // empty: no such file
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");  // the class name then shown
    QTest::newRow("opens") << "class=TCircle\n"
                           << ""
                           << "TCircle";
    QTest::newRow("missingFile") << ""
                                 << "Canot open !!!"
                                 << "";
    // "TPart" is read before the line that is too long, yet nothing of it may be shown: the
    // failure leaves an empty document.
    QTest::newRow("lineTooLong") << "class=TPart\n" + QString(1100, QLatin1Char('x')) + "\n"
                                 << "Error read !!!"
                                 << "";
  }

  void openFileFromTheCommandLine() {
    QFETCH(QString, content);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TWindow w;
    // An empty content stands for a path with no file behind it, so nothing is written in that
    // row.
    const auto path = content.isEmpty() ? w.folder.File("missing.ini")
                                        : w.folder.Write("doc.ini", content.toStdString());
    // The result is true exactly in the row without a message. On failure the file name is dropped
    // as well, so a later Save cannot write over the file that was not read.
    QCOMPARE(w.form.OpenFile(path), message.isEmpty());
    QCOMPARE(w.prompter.Messages(), message.isEmpty()
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{message.toStdString()});
    QCOMPARE(w.Text("Edit4"), shown);
    QCOMPARE(w.form.Document().Class, shown.toStdString());
    QCOMPARE(w.form.Document().FileName, message.isEmpty() ? path : std::string());
    // Filling the controls from the file sets their texts, which must not count as a change by the
    // user.
    QVERIFY(!w.form.IsModified());
  }

  void renameByDoubleClick_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("line");  // expected in the saved file
    QTest::newRow("Label1") << "Label1"
                            << "Include" << true << "headerfilename=Include";
    QTest::newRow("Label2") << "Label2"
                            << "Package" << true << "libraryname=Package";
    QTest::newRow("Label5") << "Label5"
                            << "Unit" << true << "placeinlibraryname=Unit";
    QTest::newRow("Label4") << "Label4"
                            << "Struct" << true << "classname=Struct";
    // An empty caption is a valid one and is saved as a key with nothing behind the equals sign.
    QTest::newRow("emptyNameIsAccepted") << "Label1"
                                         << "" << true << "headerfilename=";
    // "Package" is typed and then given up with Escape, so the saved file still has the default
    // caption "Library".
    QTest::newRow("escapeKeepsTheCaption") << "Label2"
                                           << "Package" << false << "libraryname=Library";
  }

  void renameByDoubleClick() {
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, line);
    TWindow w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    bool answered = false;
    AnswerRename(typed, ok, answered);
    QTest::mouseDClick(Child<QLabel>(w.form, label.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(answered);
    // A new document has no file, so Save asks for one. The renamed caption is checked in the
    // file, which covers the way from the dialog through the document to the disk.
    w.SaveAs(w.folder.File("doc.ini"));
    QVERIFY2(HasLine(w.folder.File("doc.ini"), line.toStdString()), qPrintable(line));
  }

  void renameBySetText_data() {
    // A row ties a button to its own pop-up menu, the action in it and the key of the file. The
    // three actions have the same text, so a mix-up between kinds would show in the key alone.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::newRow("Button3") << "Button3"
                             << "PopupMenu1"
                             << "Sd1"
                             << "functionsname=";
    QTest::newRow("Button4") << "Button4"
                             << "PopupMenu2"
                             << "MenuItem1"
                             << "propertiesname=";
    QTest::newRow("Button6") << "Button6"
                             << "PopupMenu3"
                             << "MenuItem2"
                             << "eventsname=";
  }

  void renameBySetText() {
    QFETCH(QString, button);
    QFETCH(QString, popup);
    QFETCH(QString, item);
    QFETCH(QString, key);
    TWindow w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    auto* target = Child<QPushButton>(w.form, button.toLatin1().constData());
    // Asks for the pop-up menu as a right click at this point would. The event needs the position
    // twice, in the button's coordinates and in those of the screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &request);
    auto* menu = Child<QMenu>(w.form, popup.toLatin1().constData());
    QTRY_VERIFY(menu->isVisible());
    bool answered = false;
    AnswerRename(QStringLiteral("Renamed"), true, answered);
    auto* action = Child<QAction>(w.form, item.toLatin1().constData());
    // Clicks the entry inside the open menu instead of triggering the action, so the menu must
    // really hold it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(answered);
    QCOMPARE(WithoutMnemonic(target->text()), QStringLiteral("Renamed"));
    w.SaveAs(w.folder.File("doc.ini"));
    QVERIFY(HasLine(w.folder.File("doc.ini"), key.toStdString() + "Renamed"));
  }

  void checkBoxSwitchesTheMemoFont() {
    TWindow w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    const auto fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QVERIFY(fixedFamily != w.form.font().family());  // else the test shows nothing
    auto* checkBox = Child<QCheckBox>(w.form, "CheckBox1");
    // The family, the pitch flag and the size are checked together, as switching the family must
    // keep the 10 points. A QCOMPARE failing in the lambda leaves the lambda only, but the test
    // still counts as failed.
    const auto check = [&](bool fixed) {
      const auto font = w.form.Memo()->font();
      QCOMPARE(font.family(), fixed ? fixedFamily : w.form.font().family());
      QCOMPARE(font.fixedPitch(), fixed);
      QCOMPARE(font.pointSize(), 10);
    };
    check(true);
    // Six pixels from the left edge and half way down, on the box itself; without a position the
    // click would go to the middle of the control.
    const QPoint box(6, checkBox->height() / 2);
    QTest::mouseClick(checkBox, Qt::LeftButton, {}, box);
    QVERIFY(!checkBox->isChecked());
    check(false);
    QTest::mouseClick(checkBox, Qt::LeftButton, {}, box);
    check(true);
  }

  void memoLinesAreTheDocumentsLines_data() {
    // A line break ends a line and does not start another. So "a\n" is one line, "a\n\n" is "a"
    // and an empty line, "\n" is one empty line, and an empty memo has none.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("emptyMemoHasNoLines") << "" << QStringList();
    QTest::newRow("oneLine") << "a" << QStringList{"a"};
    QTest::newRow("finalLineBreakDoesNotCount") << "a\n" << QStringList{"a"};
    QTest::newRow("emptyLastLine") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("onlyALineBreak") << "\n" << QStringList{""};
    QTest::newRow("twoLines") << "a\nb" << QStringList{"a", "b"};
    // toPlainText() of a Qt text document turns a no-break space into a plain space, so this row
    // fails if the lines are taken from there without care.
    QTest::newRow("noBreakSpaceStays")
        << QStringLiteral("a\u00A0b") << QStringList{QStringLiteral("a\u00A0b")};
  }

  void memoLinesAreTheDocumentsLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TLines expected;
    for (const auto& line : lines) expected.push_back(line.toStdString());
    TWindow w;
    w.form.Memo()->setPlainText(text);
    QCOMPARE(w.form.Document().Introduce, expected);
    // Shown again, the lines come back as they are.
    w.form.WriteControls();
    // Writing the lines into the memo must keep the final break that an empty last line needs;
    // otherwise "a" and "" would come back as "a" alone.
    QCOMPARE(ReadMemo(*w.form.Memo(), w.form.Codec()), expected);
  }

  void textsComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("headerFile");  // as Edit1 shows it
    // Each row works on a copy of the example, since replace() changes the array it is called on.
    const QByteArray example = QByteArray::fromStdString(TTempFolder::Read(kExampleFile));
    // Windows-1250 bytes, a no-break space among them: shown one character per byte.
    QTest::newRow("codePage") << QByteArray(example)
                                     .replace("shapes.h", "\x8A\xE8\xF8.h")
                                     .replace("in the plane.", "in\xA0the plane \xE1.")
                                     .replace("eventsname=Events", "eventsname=Ud\xE1losti")
                                     .replace("Returns the area.", "\xFF\x80 area")
                              << QStringLiteral("\u008A\u00E8\u00F8.h");
    // Bytes that form valid UTF-8 are shown as the characters they stand for: C3 B6 becomes U+00F6
    // and C3 9F becomes U+00DF. The literal is split before "e.h" because a hex escape takes every
    // hex digit that follows, and the "e" would become part of it.
    QTest::newRow("utf8") << QByteArray(example)
                                 .replace("shapes.h",
                                          "Gr\xC3\xB6\xC3\x9F"
                                          "e.h")
                                 .replace("in the plane.", "in\xC2\xA0the plane \xE2\x82\xAC.")
                          << QStringLiteral("Gr\u00F6\u00DFe.h");
  }

  void textsComeBackByteForByte() {
    QFETCH(QByteArray, file);
    QFETCH(QString, headerFile);
    TWindow w;
    const auto path = w.folder.Write("doc.ini", file.toStdString());
    w.Open(path);
    QCOMPARE(w.Text("Edit1"), headerFile);
    w.form.show();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // Nothing is edited between the Open and this Save, so a byte that differs in the file was
    // changed on its way through the controls or the document.
    QTest::keyClick(&w.form, Qt::Key_F2);
    QCOMPARE(QByteArray::fromStdString(TTempFolder::Read(path)), file);
    QVERIFY(w.prompter.Messages().empty());
  }

  void aboutShowsTheAboutBox() {
    TWindow w;
    bool shown = false;
    WhenModalShows<TAboutBox>([&](TAboutBox& box) {
      shown = true;
      QTest::mouseClick(Child<QPushButton>(box, "OKButton"), Qt::LeftButton);
    });
    w.Trigger("About1");
    // Checked right after the trigger without waiting, so the box must have been shown and
    // answered before About1 returns.
    QVERIFY(shown);
  }

  void selectedTemplateIsInTheTemplateFolder() {
    TWindow w;
    auto* list = Child<QListWidget>(w.form, "FileListBox1");
    // Both files have to be there before the window is shown, because the list is filled at the
    // first showing. Until then no template is selected and the path is empty.
    w.program.Write("template/a.html", "");
    w.program.Write("template/b.html", "");
    QCOMPARE(w.form.SelectedTemplatePath(), std::string());
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    // Item rectangles are given in the coordinates of the viewport, so the click goes there and
    // not to the list itself. Item 1 is b.html, the second by name and not the one selected at the
    // start.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(w.form.SelectedTemplatePath(), w.program.Path().string() + "/template/b.html");
  }

  // Screen readers tell the inputs apart by their captions, and a renamed caption
  // renames its input; a description says what the caption alone does not.
  void inputsAreNamedByTheirCaptions() {
    TWindow w;
    const std::pair<const char*, const char*> names[] = {
        {"Edit1", "Header file"},      {"Edit2", "Library"},
        {"Edit3", "Place in library"}, {"Edit4", "Class"},
        {"RichEdit1", "Introduce"},    {"FileListBox1", "Template for export"}};
    for (const auto& [control, name] : names) {
      auto* accessible = QAccessible::queryAccessibleInterface(Child<QWidget>(w.form, control));
      QVERIFY2(accessible, control);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(name));
      QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(), control);
    }
    // The two keys rename the captions of Edit1 and Edit4 through a file, without the rename
    // dialog, and the accessible names must follow on this way too.
    w.Open(w.folder.Write("doc.ini", "headerfilename=Include\nclassname=Struct\n"));
    const auto name = [&w](const char* control) {
      return QAccessible::queryAccessibleInterface(Child<QWidget>(w.form, control))
          ->text(QAccessible::Name);
    };
    QCOMPARE(name("Edit1"), QStringLiteral("Include"));
    QCOMPARE(name("Edit4"), QStringLiteral("Struct"));
  }

  // Tab goes through the controls as they are laid out: the top panel left to
  // right, the introduction, then the bottom panel left to right.
  void tabOrderFollowsTheLayout() {
    TWindow w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QStringList order;
    QWidget* widget = Child<QWidget>(w.form, "Edit1");
    // The focus chain is a ring, so the walk ends when it is back at Edit1. The condition stands
    // at the end because the walk also starts there.
    do {
      // The chain also holds labels, panels and the hidden PomEdit; these are the conditions under
      // which Tab would stop at a control.
      if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
        order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != Child<QWidget>(w.form, "Edit1"));
    QCOMPARE(order,
             (QStringList{"Edit1", "Edit2", "Edit3", "CheckBox1", "RichEdit1", "Edit4", "Button4",
                          "Button3", "Button6", "FileListBox1", "Button1", "PreviewButton"}));
  }

  // Documents opened or saved come back through "Recent files", with the question
  // when the open document has changes.
  void recentFilesReopenDocuments() {
    TWindow w;
    const auto first = w.folder.Write("first.ini", "class=TFirst\n");
    const auto second = w.folder.Write("second.ini", "class=TSecond\n");
    w.Open(first);
    w.Open(second);
    auto* recent = Child<QMenu>(w.form, "RecentFiles1");
    // The menu is filled when it is about to show, so the signal is sent by hand instead of
    // opening the menu.
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 2);
    // The newest file comes first: entry 0 is second.ini, which is open, and entry 1 is first.ini.
    QCOMPARE(recent->actions().at(0)->toolTip(), QString::fromStdString(second));
    TypeInto(w.form, "Edit1", QStringLiteral("typed"));
    w.prompter.shown.clear();
    // The typed text makes the document ask. Cancel keeps second.ini open; the same entry chosen
    // again with No drops the change and opens first.ini.
    w.prompter.choices = {TAnswer::Cancel};
    recent->actions().at(1)->trigger();
    QCOMPARE(w.Text("Edit4"), QStringLiteral("TSecond"));
    w.prompter.choices = {TAnswer::No};
    recent->actions().at(1)->trigger();
    QCOMPARE(w.Text("Edit4"), QStringLiteral("TFirst"));
    QCOMPARE(w.form.Document().FileName, first);
    QCOMPARE(w.prompter.shown.size(), std::size_t(2));  // the two questions, no dialog
  }
};

QTEST_MAIN(TForm1Test)
#include "Unit1_test.moc"
