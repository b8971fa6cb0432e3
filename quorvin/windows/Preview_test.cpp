// The preview: the document as the window shows it, exported into a private folder
// and handed to the opener, without touching the document's file or folder.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <map>
#include <memory>

#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "TemporaryFiles.h"
#include "Unit1.h"

using quorvin::TForm1;

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Keys are paths relative to `folder`, so a snapshot compares equal to a later one exactly when
  // no file was added, removed, renamed or changed. Folders themselves are not recorded, so an
  // empty one goes unnoticed.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = TTempFolder::Read(entry.path().string());
  return files;
}

// A main window whose opener records what it was given.
struct TPreviewWindow {
  // The order of the members matters: `form` keeps a reference to `prompter` and its opener pushes
  // into `opened`, so both are built before it and destroyed after it. The opener captures `this`,
  // so the struct must stay where it was built.
  TScriptedPrompter prompter;
  TTempFolder documents;
  TTempFolder program;
  std::vector<QUrl> opened;
  TForm1 form{prompter, program.Path().string(), nullptr,
              [this](const QUrl& url) { opened.push_back(url); }};

  TPreviewWindow() {
    // The form already exists here, but its constructor lists no templates; the list is filled
    // when the window is first shown. A test can therefore still replace or remove these files
    // until it calls Show.
    program.Write("template/page.html",
                  "<title>{{..TITLE..}}</title>\n{{..HERE..}}\n{{..HEREENDOPERATORS..}}\n");
    program.Write("template.ini", "");
  }

  void Show() {
    form.show();
    form.activateWindow();
    // Shortcuts such as F9 need an active window. A failing QVERIFY returns from Show only, so the
    // test goes on with the failure recorded.
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  // Opens `path` through the Open flow, its dialog answered.
  void Open(const std::string& path) {
    // Queued before the trigger, because the slot runs inside trigger() and asks for the file at
    // once.
    prompter.files.push_back(path);
    Child<QAction>(form, "Open1")->trigger();
  }
  void TypeIntroduction(const QString& text) {
    // The keys go in at the memo's cursor, which stays behind the last typed character, so a
    // second call continues the same line.
    form.Memo()->setFocus();
    QTest::keyClicks(form.Memo(), text);
  }
  std::string OpenedPage() const {
    // With nothing opened the result is empty, so a check on the page fails instead of back()
    // reading an empty vector.
    return opened.empty() ? std::string()
                          : TTempFolder::Read(opened.back().toLocalFile().toStdString());
  }
};

}  // namespace

// QTest runs each private slot as a test of its own, except the one ending in _data, which
// supplies rows. Each test builds its own TPreviewWindow, so no document, folder or message
// carries over.
class TPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheDocumentAsTypedWithoutTouchingItsFiles() {
    TPreviewWindow w;
    const std::string document = w.documents.Write("T.ini", "class=TQueue\n");
    w.documents.Write("TQueue.html", "an earlier export");
    w.Open(document);
    // Taken after the Open and before any typing or preview, so the comparison at the end covers
    // both F9 runs.
    const auto before = Contents(w.documents.Path());
    w.Show();
    w.TypeIntroduction(QStringLiteral("first draft"));

    QTest::keyClick(&w.form, Qt::Key_F9);
    QCOMPARE(w.opened.size(), std::size_t(1));
    QVERIFY(w.opened[0].isLocalFile());
    const fs::path page = w.opened[0].toLocalFile().toStdString();
    QCOMPARE(page.filename().string(), std::string("TQueue.html"));
    QVERIFY(page.parent_path() != w.documents.Path());
    QVERIFY(w.OpenedPage().starts_with("<title>TQueue</title>\n"));
    QVERIFY(w.OpenedPage().find("first draft<BR>") != std::string::npos);

    // A second F9 rewrites the same folder with what the window shows now.
    w.TypeIntroduction(QStringLiteral(", second"));
    QTest::keyClick(&w.form, Qt::Key_F9);
    QCOMPARE(w.opened.size(), std::size_t(2));
    // The form keeps its preview folder between runs, so the same class gives the same URL.
    QCOMPARE(w.opened[1], w.opened[0]);
    QVERIFY(w.OpenedPage().find("first draft, second<BR>") != std::string::npos);
    // No temporary file: the page and the folder's lock file.
    QCOMPARE(Contents(page.parent_path()).size(), std::size_t(2));
    QVERIFY(Contents(page.parent_path()).contains(std::string(kFolderLockName)));

    QCOMPARE(Contents(w.documents.Path()), before);
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>());
    QCOMPARE(w.prompter.unexpected, std::vector<std::string>());  // no Save dialog either

    // The File menu's entry runs the same preview.
    auto* entry = Child<QAction>(w.form, "Preview1");
    QCOMPARE(entry->text(), QStringLiteral("Pre&view"));
    QVERIFY(Child<QMenu>(w.form, "File1")->actions().contains(entry));
    entry->trigger();
    QCOMPARE(w.opened.size(), std::size_t(3));
  }

  // A link by name that leads nowhere is said, and the page is shown all the same.
  void aLinkToNoItemIsShownAndThePageOpens() {
    TPreviewWindow w;
    w.program.Write("template/page.html",
                    "{{..HERE..}}\n{{..ENDHERE..}}\n{{..HEREENDBOLD..}}\nlinks=names\n"
                    "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\n");
    // Setting the field fires textChanged, which stores the class in the document just as typing
    // would.
    w.form.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QStringLiteral("TWatch"));
    w.form.Document().Functions.AddItem("Stop");
    // The list was empty before AddItem, so the new item has index 0.
    w.form.Document().Functions.SetItemText(0, {"<HTML>See [[Elaped]]."});
    w.Show();
    QTest::keyClick(&w.form, Qt::Key_F9);
    QCOMPARE(w.prompter.Messages(),
             std::vector<std::string>{"TWatch: [[Elaped]] links to no item"});
    QCOMPARE(w.opened.size(), std::size_t(1));
  }

  // Links to the other classes lead to their pages beside the document.
  void aLinkToAnotherClassLeadsToItsPageBesideTheDocument() {
    TPreviewWindow w;
    w.program.Write("template/page.html",
                    "{{..HERE..}}\n{{..ENDHERE..}}\n{{..HEREENDBOLD..}}\nlinks=names\n"
                    "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\n");
    // The document needs a file here: links to other classes are looked up in the folder of its
    // FileName. Opening comes before AddItem because it replaces the whole document.
    w.Open(w.documents.Write("TWatch.ini", "class=TWatch\n"));
    const auto clock = w.documents.Write("TClock.html", "an earlier export");
    w.form.Document().Functions.AddItem("Stop");
    w.form.Document().Functions.SetItemText(0, {"<HTML>See [[TClock]]."});
    w.Show();
    QTest::keyClick(&w.form, Qt::Key_F9);
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>());
    QCOMPARE(w.opened.size(), std::size_t(1));
    const auto url = QUrl::fromLocalFile(QString::fromStdString(clock)).toString().toStdString();
    // The opener gets only the class's page; the functions page is found next to it in the preview
    // folder.
    const auto functions = TTempFolder::Read(
        (fs::path(w.opened[0].toLocalFile().toStdString()).parent_path() / "TWatch_Function.html")
            .string());
    QVERIFY2(functions.find("See <A href=\"" + url + "\">TClock</A>.") != std::string::npos,
             functions.c_str());
  }

  void folderGoesWithTheWindow() {
    // Held by pointer so that the test can destroy the window midway and still look for its
    // folder.
    auto w = std::make_unique<TPreviewWindow>();
    w->form.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QStringLiteral("T"));
    w->form.Document().Events.AddItem("OnChange");
    w->form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->form));
    QTest::mouseClick(Child<QPushButton>(w->form, "PreviewButton"), Qt::LeftButton);
    QCOMPARE(w->opened.size(), std::size_t(1));
    const fs::path folder = fs::path(w->opened[0].toLocalFile().toStdString()).parent_path();
    QVERIFY(TTempFolder::Read((folder / "T_Events.html").string())
                .starts_with("<title>T \xE2\x80\x93 Events</title>\n"));
    // The mask leaves only the read, write and execute bits; the folder must grant all three to
    // its owner and none to group or others.
    QCOMPARE(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    w.reset();
    QVERIFY(!fs::exists(folder));
  }

  // The refusals of the export, with its messages; nothing is opened.
  void refusesAsTheExportDoes_data() {
    // The column names and types must match the QFETCH calls in the test below, which runs once
    // for each row.
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty class") << QString() << true
                                 << QStringLiteral("Sorry the class have to be filled");
    QTest::newRow("no template") << QStringLiteral("T") << false
                                 << QStringLiteral("Canot open template.html!!!");
    QTest::newRow("slash in the class")
        << QStringLiteral("a/T") << true << QStringLiteral("The class name must not contain \"/\"");
  }
  void refusesAsTheExportDoes() {
    QFETCH(QString, className);
    QFETCH(bool, withTemplate);
    QFETCH(QString, message);
    TPreviewWindow w;
    // Done before Show, since the list is filled then and its first entry selected.
    if (!withTemplate) fs::remove(w.program.Path() / "template/page.html");
    w.form.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(className);
    w.Show();
    QTest::keyClick(&w.form, Qt::Key_F9);
    // Comparing the whole list also proves that the refusal is reported once, with no second
    // message after it.
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{message.toStdString()});
    QVERIFY(w.opened.empty());
    QCOMPARE(w.prompter.busy, 0);
  }
};

// The widgets need the QApplication that this macro creates. The moc include follows because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TPreviewTest)
#include "Preview_test.moc"
