// File > Import from header in the main window: the menu and its key, the class list,
// the summary, Cancel, and the modified flag.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit1.h"

using quorvin::TForm1;

namespace {

// Two classes, so that the class list opens. TCircle yields the functions Area and Move and, from
// the member OnChange, one event.
const std::string kShapes =
    "namespace geo {\n"
    "class TCircle { public: double Area() const; void Move(int dx); int OnChange; };\n"
    "class TSquare { public: double Side() const; };\n"
    "}\n";

// A main window with settings, scripted prompter and folders of its own, shown and made active
// before the test goes on.
struct TWindow {
  TSettingsFolder settings;
  TScriptedPrompter prompter;
  TTempFolder folder;
  TTempFolder program;
  // Declared last: it takes the prompter and the program folder in its constructor, and it is
  // destroyed before them.
  TForm1 form{prompter, program.Path().string()};

  TWindow() {
    std::filesystem::create_directory(program.Path() / "template");
    program.Write("template.ini", "new line=\n");
    form.show();
    QApplication::setActiveWindow(&form);
    // The shortcut reaches only an active window. A failure here is just a warning, so the tests
    // that use the menu action can still run.
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
  }
};

// Answers the import's dialogs as they open: the class list and then the summary.
// What each saw is kept for the test.
struct TDialogAnswers {
  std::optional<int> classRow;  // the row to choose; nothing cancels the list
  bool confirm = true;          // OK or Cancel on the summary
  QString preselected;          // the class list's current row when it opened
  QString summary;              // the summary's text
  bool sawList = false;
  bool sawSummary = false;

  void Watch(QObject* owner) {
    // Each dialog blocks its caller in exec(), which runs an event loop of its own. The timer
    // fires inside that loop, so the dialog can be answered while the test waits. Watch therefore
    // has to come before the key or action that starts the import.
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [this] { Answer(); });
    timer->start(20);
  }
  // One tick answers at most one dialog. The flags are set before the click, so a later tick that
  // still finds the same dialog open does not answer it twice.
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == QLatin1String("ClassChoice") && !sawList) {
      sawList = true;
      auto* list = Child<QListWidget>(*modal, "ClassList");
      preselected = list->currentItem() ? list->currentItem()->text() : QString();
      auto* buttons = Child<QDialogButtonBox>(*modal, "ClassChoiceButtons");
      if (!classRow) {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return;
      }
      list->setFocus();
      // The list opens on the preselected row, so Home gives a known start: row 0 needs no Down,
      // row 1 needs one.
      QTest::keyClick(list, Qt::Key_Home);
      for (int i = 0; i < *classRow; ++i) QTest::keyClick(list, Qt::Key_Down);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    } else if (modal->objectName() == QLatin1String("ImportSummary") && !sawSummary) {
      sawSummary = true;
      auto* box = qobject_cast<QMessageBox*>(modal);
      summary = box->text();
      QTest::mouseClick(box->button(confirm ? QMessageBox::Ok : QMessageBox::Cancel),
                        Qt::LeftButton);
    }
  }
};

}  // namespace

// Each test queues the file dialog's answer, starts the import by key or menu action, and checks
// the form's document or the prompter's record.
class THeaderImportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ctrlIImportsTheChosenClassAndMarksTheDocumentModified() {
    TWindow w;
    const auto header = w.folder.Write("shapes.h", kShapes);
    w.form.Document().Class = "TSquare";  // preselected in the list
    w.form.WriteControls();
    w.prompter.files.push_back(header);
    TDialogAnswers answers;
    answers.classRow = 0;
    answers.Watch(&w.form);
    QTest::keyClick(&w.form, Qt::Key_I, Qt::ControlModifier);
    // Keeps events running until the summary was answered or the time is up.
    QTRY_VERIFY(answers.sawSummary);

    // The list opened on row 1, the document's class; the answer went to row 0, TCircle, so the
    // counts are those of Area and Move, and of OnChange.
    QCOMPARE(answers.preselected, QStringLiteral("geo::TSquare"));
    QCOMPARE(answers.summary, QStringLiteral("Add 2 functions, 1 event"));
    const auto& document = w.form.Document();
    QCOMPARE(document.Functions.Names, (std::vector<std::string>{"Area", "Move"}));
    QCOMPARE(document.Events.Names, std::vector<std::string>{"OnChange"});
    QVERIFY(w.form.IsModified());
    // The class field was filled: the window shows what the document holds.
    QCOMPARE(Child<QLineEdit>(w.form, "Edit3")->text(), QStringLiteral("geo"));
    QCOMPARE(Child<QLineEdit>(w.form, "Edit1")->text(), QStringLiteral("shapes.h"));
    // The busy state was entered once and has been left again.
    QCOMPARE(w.prompter.busyShown, 1);
    QCOMPARE(w.prompter.busy, 0);
    QVERIFY(!std::filesystem::exists(w.folder.File("TSquare.ini")));  // nothing saved
  }

  // Each row gets one dialog further before it cancels: none passed, then the file dialog, then
  // the class list as well.
  void cancelAtAnyStepLeavesTheDocumentAsItWas_data() {
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<bool>("classChosen");
    QTest::newRow("fileDialog") << false << false;
    QTest::newRow("classList") << true << false;
    QTest::newRow("summary") << true << true;
  }
  void cancelAtAnyStepLeavesTheDocumentAsItWas() {
    QFETCH(bool, fileChosen);
    QFETCH(bool, classChosen);
    TWindow w;
    const auto header = w.folder.Write("shapes.h", kShapes);
    // Area is already there with a text of its own, so the summary counts only Move as new: 1
    // function, not 2.
    w.form.Document().Functions.SetItemText(w.form.Document().Functions.AddItem("Area"),
                                            {"double Area() const;", "<HTML>Mine."});
    w.prompter.files.push_back(fileChosen ? std::optional(header) : std::nullopt);
    TDialogAnswers answers;
    if (classChosen) answers.classRow = 0;
    // Matters only in the last row; the other two never reach the summary.
    answers.confirm = false;
    answers.Watch(&w.form);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(answers.sawList, fileChosen);
    QCOMPARE(answers.sawSummary, classChosen);
    if (classChosen) QCOMPARE(answers.summary, QStringLiteral("Add 1 function, 1 event"));
    const auto& document = w.form.Document();
    QCOMPARE(document.Functions.Names, std::vector<std::string>{"Area"});
    QCOMPARE(document.Functions.Texts[0], (TLines{"double Area() const;", "<HTML>Mine."}));
    QVERIFY(document.Events.Empty());
    QCOMPARE(document.Class, std::string());
    QVERIFY(!w.form.IsModified());
  }

  void theFileDialogStartsAtTheHeaderTheDocumentNames() {
    TWindow w;
    // The header must exist on disk, or StartFolder falls back to the last used folder.
    w.folder.Write("src/shapes.h", kShapes);
    w.form.Document().FileName = w.folder.Write("docs/TCircle.ini", "class=TCircle\n");
    // Typed into the field and not set in the document, so the name has to get from the window to
    // the document before the dialog opens.
    Child<QLineEdit>(w.form, "Edit1")->setText(QStringLiteral("../src/shapes.h"));
    // Cancel is enough here, as only the request is examined.
    w.prompter.files.push_back(std::nullopt);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QVERIFY(w.prompter.lastRequest.has_value());
    // The requested folder is "docs/../src" below the test's folder; normalizing it gives "src",
    // which can be compared.
    QCOMPARE(std::filesystem::path(w.prompter.lastRequest->folder).lexically_normal().string(),
             w.folder.File("src"));
  }

  void aHeaderWithoutClassesIsSaidAndChangesNothing() {
    TWindow w;
    // The header can be read but has only a free function. Run reports that through the prompter
    // and returns before the class list, so no dialog answers are needed.
    w.prompter.files.push_back(w.folder.Write("free.h", "int f();\n"));
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(w.prompter.Messages(),
             std::vector<std::string>{"No class is defined in " + w.folder.File("free.h")});
    QVERIFY(!w.form.IsModified());
  }
};

// Creates the QApplication that the widgets need and runs the private slots as tests; the slot
// ending in _data supplies the rows for its namesake.
QTEST_MAIN(THeaderImportWindowTest)
#include "HeaderImportWindow_test.moc"
