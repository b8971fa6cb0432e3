// File > Import from header in the main window: the menu and its key, the class list,
// the summary, Cancel, and the modified flag.

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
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

const std::string kShapes =
    "namespace geo {\n"
    "class TCircle { public: double Area() const; void Move(int dx); int OnChange; };\n"
    "class TSquare { public: double Side() const; };\n"
    "}\n";

struct TWindow {
  TSettingsFolder settings;
  TScriptedPrompter prompter;
  TTempFolder folder;
  TTempFolder program;
  TForm1 form{prompter, program.Path().string()};

  TWindow() {
    std::filesystem::create_directory(program.Path() / "template");
    program.Write("template.ini", "new line=\n");
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
  }
};

// Answers the import's dialogs as they open: the flags and the class list. What each
// saw is kept for the test. The summary is the Prompter's question.
struct TDialogAnswers {
  std::optional<QString> flags;  // typed into the compiler flags line; nothing keeps it
  bool flagsOk = true;           // OK or Cancel on the flags
  std::optional<int> classRow;   // the row to choose; nothing cancels the list
  bool showInternal = false;     // ticks "Show internal classes" first
  QString flagsShown;            // the compiler flags line when it opened
  QString preselected;           // the class list's current row when it opened
  QStringList listed;            // the class list's rows, as they were chosen from
  bool sawFlags = false;
  bool sawList = false;

  void Watch(QObject* owner) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [this] { Answer(); });
    timer->start(20);
  }
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == QLatin1String("ImportFlags") && !sawFlags) {
      sawFlags = true;
      auto* line = Child<QLineEdit>(*modal, "CompilerFlags");
      flagsShown = line->text();
      if (flags) {
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, *flags);
      }
      auto* buttons = Child<QDialogButtonBox>(*modal, "ImportFlagsButtons");
      QTest::mouseClick(buttons->button(flagsOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                        Qt::LeftButton);
    } else if (modal->objectName() == QLatin1String("ClassChoice") && !sawList) {
      sawList = true;
      auto* list = Child<QListWidget>(*modal, "ClassList");
      preselected = list->currentItem() ? list->currentItem()->text() : QString();
      if (showInternal)
        QTest::mouseClick(Child<QCheckBox>(*modal, "ShowInternalClasses"), Qt::LeftButton);
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      auto* buttons = Child<QDialogButtonBox>(*modal, "ClassChoiceButtons");
      if (!classRow) {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return;
      }
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Home);
      for (int i = 0; i < *classRow; ++i) QTest::keyClick(list, Qt::Key_Down);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
  }
};

// The questions the window asked, in order.
std::vector<std::string> Questions(const TScriptedPrompter& prompter) {
  std::vector<std::string> texts;
  for (const auto& shown : prompter.shown)
    if (shown.kind == "question") texts.push_back(shown.text);
  return texts;
}

}  // namespace

class THeaderImportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ctrlIImportsTheChosenClassAndMarksTheDocumentModified() {
    TWindow w;
    const auto header = w.folder.Write("shapes.h", kShapes);
    w.form.Document().Class = "TSquare";  // preselected in the list
    w.form.WriteControls();
    w.prompter.files.push_back(header);
    w.prompter.answers = {true, true};  // another class than the document's; the summary
    TDialogAnswers answers;
    answers.classRow = 0;
    answers.Watch(&w.form);
    QTest::keyClick(&w.form, Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(Questions(w.prompter).size(), std::size_t{2});
    QCOMPARE(
        Questions(w.prompter),
        (std::vector<std::string>{"The document describes TSquare; import geo::TCircle into it?",
                                  "Add 2 functions, 1 event"}));

    QCOMPARE(answers.preselected, QStringLiteral("geo::TSquare"));
    const auto& document = w.form.Document();
    QCOMPARE(document.Functions.Names, (std::vector<std::string>{"Area", "Move"}));
    QCOMPARE(document.Events.Names, std::vector<std::string>{"OnChange"});
    QVERIFY(w.form.IsModified());
    // The class field was filled: the window shows what the document holds.
    QCOMPARE(Child<QLineEdit>(w.form, "Edit3")->text(), QStringLiteral("geo"));
    QCOMPARE(Child<QLineEdit>(w.form, "Edit1")->text(), QStringLiteral("shapes.h"));
    QCOMPARE(w.prompter.busyShown, 1);
    QCOMPARE(w.prompter.busy, 0);
    QVERIFY(!std::filesystem::exists(w.folder.File("TSquare.ini")));  // nothing saved
  }

  void cancelAtAnyStepLeavesTheDocumentAsItWas_data() {
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<bool>("flagsGiven");
    QTest::addColumn<bool>("classChosen");
    QTest::newRow("fileDialog") << false << false << false;
    QTest::newRow("flags") << true << false << false;
    QTest::newRow("classList") << true << true << false;
    QTest::newRow("summary") << true << true << true;
  }
  void cancelAtAnyStepLeavesTheDocumentAsItWas() {
    QFETCH(bool, fileChosen);
    QFETCH(bool, flagsGiven);
    QFETCH(bool, classChosen);
    TWindow w;
    const auto header = w.folder.Write("shapes.h", kShapes);
    w.form.Document().Functions.SetItemText(w.form.Document().Functions.AddItem("Area"),
                                            {"double Area() const;", "<HTML>Mine."});
    w.prompter.files.push_back(fileChosen ? std::optional(header) : std::nullopt);
    TDialogAnswers answers;
    answers.flagsOk = flagsGiven;
    if (classChosen) answers.classRow = 0;
    w.prompter.answers.push_back(false);  // the summary
    answers.Watch(&w.form);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(answers.sawFlags, fileChosen);
    QCOMPARE(answers.sawList, flagsGiven);
    QCOMPARE(Questions(w.prompter), classChosen
                                        ? std::vector<std::string>{"Add 1 function, 1 event"}
                                        : std::vector<std::string>{});
    w.prompter.answers.clear();
    const auto& document = w.form.Document();
    QCOMPARE(document.Functions.Names, std::vector<std::string>{"Area"});
    QCOMPARE(document.Functions.Texts[0], (TLines{"double Area() const;", "<HTML>Mine."}));
    QVERIFY(document.Events.Empty());
    QCOMPARE(document.Class, std::string());
    QVERIFY(!w.form.IsModified());
  }

  void theFileDialogStartsAtTheHeaderTheDocumentNames() {
    TWindow w;
    w.folder.Write("src/shapes.h", kShapes);
    w.form.Document().FileName = w.folder.Write("docs/TCircle.ini", "class=TCircle\n");
    Child<QLineEdit>(w.form, "Edit1")->setText(QStringLiteral("../src/shapes.h"));
    w.prompter.files.push_back(std::nullopt);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QVERIFY(w.prompter.lastRequest.has_value());
    QCOMPARE(std::filesystem::path(w.prompter.lastRequest->folder).lexically_normal().string(),
             w.folder.File("src"));
  }

  void aHeaderWithoutClassesIsSaidAndChangesNothing() {
    TWindow w;
    w.prompter.files.push_back(w.folder.Write("free.h", "int f();\n"));
    TDialogAnswers answers;
    answers.Watch(&w.form);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(w.prompter.Messages(),
             std::vector<std::string>{"No class is defined in " + w.folder.File("free.h")});
    QVERIFY(!w.form.IsModified());
  }

  // The flags line takes what a config tool prints; it is remembered for the headers
  // of that folder, and a flag that writes is named in the summary, never used.
  void compilerFlagsAreUsedAndRememberedForTheHeadersFolder() {
    TWindow w;
    w.folder.Write("inc/base.h", "struct Base {};\n");
    const auto header = w.folder.Write(
        "src/w.h",
        "#include <base.h>\n#ifdef WX\nclass W : Base { public: void Show(); };\n#endif\n");
    const QString flags = QStringLiteral("-I../inc -DWX -pthread -MF ") +
                          QString::fromStdString(w.folder.File("dep.d"));
    for (int run = 0; run < 2; ++run) {
      w.prompter.files.push_back(header);
      w.prompter.answers.push_back(true);
      TDialogAnswers answers;
      if (run == 0) answers.flags = flags;
      answers.Watch(&w.form);
      Child<QAction>(w.form, "ImportFromHeader1")->trigger();
      QCOMPARE(answers.flagsShown, run == 0 ? QString() : flags);
      QCOMPARE(Questions(w.prompter).back(),
               std::string(run == 0 ? "Add 1 function" : "Nothing to add or update") +
                   "\n\ncompiler flags left out (they do more than read): -pthread, -MF");
    }
    QCOMPARE(w.form.Document().Functions.Names, std::vector<std::string>{"Show"});
    QVERIFY(!std::filesystem::exists(w.folder.File("dep.d")));
  }

  // Each class once by its qualified name, the internal ones behind a tick; a class
  // other than the document's is imported only after a question.
  void theClassListHidesInternalClassesAndAnotherClassIsAskedFor_data() {
    QTest::addColumn<bool>("showInternal");
    QTest::addColumn<bool>("yes");
    QTest::newRow("interface, yes") << false << true;
    QTest::newRow("internal, no") << true << false;
  }
  void theClassListHidesInternalClassesAndAnotherClassIsAskedFor() {
    QFETCH(bool, showInternal);
    QFETCH(bool, yes);
    TWindow w;
    w.prompter.files.push_back(
        w.folder.Write("lib.h",
                       "namespace lib { class Timer { public: void start(); }; class Clock {};\n"
                       "namespace detail { class TimerImpl { public: void tick(); }; } }\n"));
    w.form.Document().Class = "QTimer";
    w.form.WriteControls();
    w.prompter.answers = {yes, true};
    TDialogAnswers answers;
    answers.showInternal = showInternal;
    answers.classRow = showInternal ? 2 : 0;
    answers.Watch(&w.form);
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QTRY_VERIFY(answers.sawList);
    QCOMPARE(answers.listed,
             showInternal ? QStringList({"lib::Timer", "lib::Clock", "lib::detail::TimerImpl"})
                          : QStringList({"lib::Timer", "lib::Clock"}));
    const std::string chosen = showInternal ? "lib::detail::TimerImpl" : "lib::Timer";
    QCOMPARE(Questions(w.prompter).front(),
             "The document describes QTimer; import " + chosen + " into it?");
    QCOMPARE(Questions(w.prompter).size(), yes ? 2u : 1u);
    w.prompter.answers.clear();
    QCOMPARE(w.form.Document().Functions.Names,
             yes ? std::vector<std::string>{"start"} : std::vector<std::string>{});
  }

  // A header that never ends: the window answers while it is read, and Cancel ends it.
  void cancelEndsAReadThatDoesNotEnd() {
    TWindow w;
    const auto fifo = w.folder.File("fifo.h");
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    w.prompter.files.push_back(w.folder.Write("hangs.h", "#include \"fifo.h\"\nclass H {};\n"));
    TDialogAnswers answers;
    answers.Watch(&w.form);
    // The window's own timers still run while the header is read: one of them clicks
    // Cancel once the progress shows.
    bool cancelled = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &w.form, [&] {
      auto* progress = w.form.findChild<QProgressDialog*>("ImportProgress");
      if (cancelled || !progress || !progress->isVisible()) return;
      cancelled = true;
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    user.start(20);
    QElapsedTimer clock;
    clock.start();
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QVERIFY(cancelled);
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!w.form.findChild<QProgressDialog*>("ImportProgress"));
    QVERIFY(!answers.sawList);
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{});
    QVERIFY(!w.form.IsModified());
  }
};

QTEST_MAIN(THeaderImportWindowTest)
#include "HeaderImportWindow_test.moc"
