// Quorvin's main window by the keyboard: the short cuts of every desktop program,
// access keys on every menu entry and label, Tab and Ctrl+Tab.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "MainWindowFixture.h"
#include "Mnemonics.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "Unit3.h"
#include "WhenModalShows.h"

using quorvin::TForm1;

Q_DECLARE_METATYPE(QKeyCombination)

namespace {

// A shown main window over a program folder with one template, a document opened
// from `folder`, and "typed" typed into the introduction: the focus stays there.
struct TWindow : TMainWindowFixture {
  std::string document;

  TWindow() : TMainWindowFixture("new line=\n") {
    document = folder.Write("TCircle.ini", "class=TCircle\n");
    Show();
    form.OpenFile(document);
    form.Memo()->setFocus();
    QTest::keyClicks(form.Memo(), QStringLiteral("typed"));
  }
  bool Holds(const std::string& path, const std::string& text) const {
    return std::filesystem::exists(path) && TTempFolder::Read(path).find(text) != std::string::npos;
  }
};

QStringList FocusOrder(QWidget& first) {
  QStringList order;
  QWidget* widget = &first;
  do {
    if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
      order << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != &first);
  return order;
}

}  // namespace

class TForm1KeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Each short cut, pressed with the focus still in the text just typed, sees
  // what was typed.
  void shortCutsSeeWhatWasJustTyped_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << "saved";
    QTest::newRow("F2") << QKeyCombination(Qt::Key_F2) << "saved";
    QTest::newRow("Ctrl+Shift+S") << (Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "savedAs";
    QTest::newRow("Ctrl+E") << (Qt::CTRL | Qt::Key_E) << "exported";
    QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << "new";
    QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << "opened";
    QTest::newRow("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << "exited";
  }
  void shortCutsSeeWhatWasJustTyped() {
    QFETCH(QKeyCombination, key);
    QFETCH(QString, outcome);
    TWindow w;
    QVERIFY(w.form.IsModified());
    const std::string other = w.folder.Write("other.ini", "class=TOther\n");
    const std::string copy = w.folder.File("copy.ini");
    if (outcome == QLatin1String("savedAs")) w.prompter.files = {copy};
    if (outcome == QLatin1String("new") || outcome == QLatin1String("opened") ||
        outcome == QLatin1String("exited"))
      w.prompter.choices = {TAnswer::Yes};  // "Save ?"
    if (outcome == QLatin1String("opened")) w.prompter.files = {other};
    QTest::keyClick(w.form.Memo(), key.key(), key.keyboardModifiers());

    QVERIFY(w.prompter.unexpected.empty());
    const std::string saved = outcome == QLatin1String("savedAs") ? copy : w.document;
    QVERIFY2(w.Holds(saved, "typed"), qPrintable(outcome));
    if (outcome == QLatin1String("exported"))
      QVERIFY(w.Holds(w.folder.File("TCircle.html"), "typed"));
    if (outcome == QLatin1String("new")) QCOMPARE(w.form.Memo()->toPlainText(), QString());
    if (outcome == QLatin1String("opened"))
      QCOMPARE(Child<QLineEdit>(w.form, "Edit4")->text(), QStringLiteral("TOther"));
    if (outcome == QLatin1String("exited")) QTRY_VERIFY(!w.form.isVisible());
    QVERIFY(!w.form.IsModified());
  }

  // Every entry of the menus and pop-up menus has an access key, none of them twice
  // in one menu.
  void everyMenuEntryHasItsOwnAccessKey() {
    TWindow w;
    const auto keyOf = [](const QString& text) { return QKeySequence::mnemonic(text); };
    for (const char* popup : {"PopupMenu1", "PopupMenu2", "PopupMenu3"})
      for (QAction* entry : Child<QMenu>(w.form, popup)->actions())
        QVERIFY2(!keyOf(entry->text()).isEmpty(), popup);
    QList<QKeySequence> bar;
    for (QAction* top : w.form.menuBar()->actions()) {
      QVERIFY2(!keyOf(top->text()).isEmpty(), qPrintable(top->text()));
      QVERIFY2(!bar.contains(keyOf(top->text())), qPrintable(top->text()));
      bar << keyOf(top->text());
      if (!top->menu()) continue;
      QList<QKeySequence> entries;
      for (QAction* entry : top->menu()->actions()) {
        if (entry->isSeparator()) continue;
        const QKeySequence access = keyOf(entry->text());
        QVERIFY2(!access.isEmpty(), qPrintable(entry->text()));
        QVERIFY2(!entries.contains(access), qPrintable(entry->text()));
        entries << access;
      }
    }
  }

  // The access key of each label moves the focus to its field, also after the
  // caption was renamed; Alt+F and Alt+A stay the menus'.
  void labelsMoveTheFocusToTheirFields_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::newRow("Alt+H header file") << int(Qt::Key_H) << "Edit1";
    QTest::newRow("Alt+L library") << int(Qt::Key_L) << "Edit2";
    QTest::newRow("Alt+P place in library") << int(Qt::Key_P) << "Edit3";
    QTest::newRow("Alt+I introduce") << int(Qt::Key_I) << "RichEdit1";
    QTest::newRow("Alt+C class") << int(Qt::Key_C) << "Edit4";
    QTest::newRow("Alt+T template for export") << int(Qt::Key_T) << "FileListBox1";
  }
  void labelsMoveTheFocusToTheirFields() {
    QFETCH(int, key);
    QFETCH(QString, field);
    TWindow w;
    Child<QWidget>(w.form, "CheckBox1")->setFocus();
    QTest::keyClick(&w.form, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), field);
  }

  void aRenamedCaptionKeepsAnAccessKeyToItsField() {
    TWindow w;
    WhenModalShows<TForm3>([](TForm3& dialog) {
      auto* edit = Child<QLineEdit>(dialog, "Edit1");
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("Include & path"));  // I and N are taken
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseDClick(Child<QLabel>(w.form, "Label1"), Qt::LeftButton);
    QCOMPARE(w.form.Document().HeaderFileName, "Include & path");
    auto* label = Child<QLabel>(w.form, "Label1");
    QCOMPARE(WithoutMnemonic(label->text()), QStringLiteral("Include & path"));
    const QKeySequence access = QKeySequence::mnemonic(label->text());
    QCOMPARE(access, QKeySequence(Qt::ALT | Qt::Key_C));
    QApplication::setActiveWindow(&w.form);  // back from the dialog
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    Child<QWidget>(w.form, "CheckBox1")->setFocus();
    QTest::keyClick(&w.form, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
  }

  // In the introduction Tab is a tab; Ctrl+Tab and Ctrl+Shift+Tab leave it on and back,
  // along the order of the layout.
  void tabInsertsATabAndCtrlTabLeavesTheIntroduction() {
    TWindow w;
    QCOMPARE(FocusOrder(*Child<QWidget>(w.form, "Edit1")),
             (QStringList{"Edit1", "Edit2", "Edit3", "CheckBox1", "RichEdit1", "Edit4", "Button4",
                          "Button3", "Button6", "FileListBox1", "Button1", "PreviewButton"}));
    QTest::keyClick(w.form.Memo(), Qt::Key_Tab);
    QCOMPARE(w.form.Memo()->toPlainText(), QStringLiteral("typed\t"));
    QTest::keyClick(w.form.Memo(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit4"));
    w.form.Memo()->setFocus();
    QTest::keyClick(w.form.Memo(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CheckBox1"));
    QCOMPARE(w.form.Memo()->toPlainText(), QStringLiteral("typed\t"));
  }
};

QTEST_MAIN(TForm1KeysTest)
#include "Unit1Keys_test.moc"
