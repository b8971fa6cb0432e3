// File > Import from header in the main window: the menu and its key, the class list,
// the summary, Cancel, and the modified flag.

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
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
#include "WhenModalShows.h"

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

// Answers the import's flags dialog once it shows: types `flags` into the compiler
// flags line (nothing keeps what it holds) and clicks OK, or Cancel. Made before the
// click that opens the dialog; what the line held is kept for the test.
struct TFlagsAnswer {
  explicit TFlagsAnswer(std::optional<QString> typed = std::nullopt, bool ok = true)
      : flags(std::move(typed)), flagsOk(ok) {
    WhenModalShows([this](QWidget* modal) { Answer(*modal); });
  }
  void Answer(QWidget& modal) {
    QCOMPARE(modal.objectName(), QStringLiteral("ImportFlags"));
    seen = true;
    auto* line = Child<QLineEdit>(modal, "CompilerFlags");
    shown = line->text();
    if (flags) {
      line->setFocus();
      line->selectAll();
      QTest::keyClicks(line, *flags);
    }
    auto* buttons = Child<QDialogButtonBox>(modal, "ImportFlagsButtons");
    QTest::mouseClick(buttons->button(flagsOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
  }

  std::optional<QString> flags;
  bool flagsOk;
  QString shown;  // the compiler flags line when it opened
  bool seen = false;
};

// The options of the class choice the window asked for, as listed with the internal
// ones shown, and which of them it offered first.
QStringList ChoiceOptions(const TScriptedPrompter& prompter) {
  QStringList options;
  for (const auto& option : prompter.lastChoice->options)
    options << QString::fromStdString(option.text) + (option.hidden ? "*" : "");
  return options;
}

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
    w.prompter.picks = {0};
    TFlagsAnswer flags;
    QTest::keyClick(&w.form, Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(Questions(w.prompter).size(), std::size_t{2});
    QCOMPARE(
        Questions(w.prompter),
        (std::vector<std::string>{"The document describes TSquare; import geo::TCircle into it?",
                                  "Add 2 functions, 1 event"}));

    QVERIFY(flags.seen);
    QCOMPARE(ChoiceOptions(w.prompter), QStringList({"geo::TCircle", "geo::TSquare"}));
    QCOMPARE(w.prompter.lastChoice->preselected, 1u);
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
    std::optional<TFlagsAnswer> flags;
    if (fileChosen) flags.emplace(std::nullopt, flagsGiven);
    if (flagsGiven) w.prompter.picks = {classChosen ? std::optional<std::size_t>(0) : std::nullopt};
    w.prompter.answers.push_back(false);  // the summary
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(flags.has_value() && flags->seen, fileChosen);
    QCOMPARE(w.prompter.lastChoice.has_value(), flagsGiven);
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
    w.prompter.files.push_back(w.folder.Write("free.h", "int f();\n"));
    TFlagsAnswer flags;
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
      TFlagsAnswer answer(run == 0 ? std::optional(flags) : std::nullopt);
      Child<QAction>(w.form, "ImportFromHeader1")->trigger();
      QCOMPARE(answer.shown, run == 0 ? QString() : flags);
      QCOMPARE(Questions(w.prompter).back(),
               std::string(run == 0 ? "Add 1 function" : "Nothing to add or update") +
                   "\n\ncompiler flags left out (they do more than read): -pthread, -MF");
    }
    QCOMPARE(w.form.Document().Functions.Names, std::vector<std::string>{"Show"});
    QVERIFY(!std::filesystem::exists(w.folder.File("dep.d")));
  }

  // Each class once by its qualified name, the internal ones behind a tick; a class
  // other than the document's is imported only after a question.
  void theClassChoiceHidesInternalClassesAndAnotherClassIsAskedFor_data() {
    QTest::addColumn<int>("pick");
    QTest::addColumn<bool>("yes");
    QTest::newRow("interface, yes") << 0 << true;
    QTest::newRow("internal, no") << 2 << false;
  }
  void theClassChoiceHidesInternalClassesAndAnotherClassIsAskedFor() {
    QFETCH(int, pick);
    QFETCH(bool, yes);
    TWindow w;
    w.prompter.files.push_back(
        w.folder.Write("lib.h",
                       "namespace lib { class Timer { public: void start(); }; class Clock {};\n"
                       "namespace detail { class TimerImpl { public: void tick(); }; } }\n"));
    w.form.Document().Class = "QTimer";
    w.form.WriteControls();
    w.prompter.answers = {yes, true};
    w.prompter.picks = {static_cast<std::size_t>(pick)};
    TFlagsAnswer flags;
    Child<QAction>(w.form, "ImportFromHeader1")->trigger();
    QCOMPARE(ChoiceOptions(w.prompter),
             QStringList({"lib::Timer", "lib::Clock", "lib::detail::TimerImpl*"}));
    QCOMPARE(w.prompter.lastChoice->showHidden, std::string("Show &internal classes"));
    const std::string chosen = pick == 2 ? "lib::detail::TimerImpl" : "lib::Timer";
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
    TFlagsAnswer flags;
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
    QVERIFY(!w.prompter.lastChoice.has_value());
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{});
    QVERIFY(!w.form.IsModified());
  }
};

// Creates the QApplication that the widgets need and runs the private slots as tests; the slot
// ending in _data supplies the rows for its namesake.
QTEST_MAIN(THeaderImportWindowTest)
#include "HeaderImportWindow_test.moc"
