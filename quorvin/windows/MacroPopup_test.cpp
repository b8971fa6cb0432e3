/*
 * Checks TMacroPopup by what the user would see and get: labels, tips and submenus on one side,
 * the memo's text and caret on the other. The usual path is a template.ini written to a temporary
 * folder, read into a TMacroMenu, handed to SetEntries, and then an entry chosen by index.
 * InsertEntry takes its memo as an argument, while an action put into the menu writes to the memo
 * last given to PopupOver or OfferIn, so one of these must come before a click or trigger. Entry 0
 * goes on a new line at the memo's end, which is why tests of insertion at the caret use a later
 * entry.
 */
#include "MacroPopup.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "MacroMenu.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "TextCodec.h"
#include "Unit2.h"

namespace {

// A menu read from a template.ini of the test's own.
TMacroMenu ReadMenu(const std::string& bytes) {
  // The menu is used after this folder object is gone, so Read has to take in the whole file
  // before it returns.
  TTempFolder folder;
  folder.Write("template.ini", bytes);
  TMacroMenu menu;
  menu.Read(folder.File("template.ini"));
  return menu;
}

// The comment line and the blank line give no entry, so the indexes used below are 0 "first", 1
// "bold", 2 "plain", 3 "a=b=c" and 4 "=".
const char* const kIni =
    "; macros\n"
    "first=<P>\n"
    "\n"
    "bold=<B></B>\n"
    "plain\n"
    "a=b=c\n"
    "=\n";

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot it is named after.
class TMacroPopupTest : public QObject {
  Q_OBJECT

 private slots:
  void labelsAreTheWholeLines() {
    TMacroPopup popup;
    popup.SetEntries(ReadMenu(std::string(kIni) + "R&D=x\n"));
    QCOMPARE(popup.objectName(), QStringLiteral("PopupT"));
    QStringList labels;
    for (const QAction* action : popup.actions()) labels << action->text();
    // The ampersand is doubled because QMenu would take a single one as an access-key marker and
    // not show it.
    QCOMPARE(labels, (QStringList{"first=<P>", "bold=<B></B>", "plain", "a=b=c", "=", "R&&D=x"}));
  }

  // A caret equal to the anchor means no selection. What is inserted is the text after the first
  // "=", or the whole line when it has none: "a=b=c" gives "b=c", "plain" gives "plain" and "="
  // gives nothing.
  void insertion_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("after");
    QTest::newRow("firstEntryGoesOnANewLineAtTheEnd")
        << "abc\ndef" << 1 << 1 << 0 << "abc\ndef\n<P>";
    QTest::newRow("firstEntryInAnEmptyMemo") << "" << 0 << 0 << 0 << "\n<P>";
    // The new line is added even when the last line is already empty, hence two line breaks before
    // the text.
    QTest::newRow("firstEntryAfterAnEmptyLastLine") << "abc\n" << 0 << 0 << 0 << "abc\n\n<P>";
    QTest::newRow("otherEntryAtTheCaret") << "abc\ndef" << 1 << 1 << 1 << "a<B></B>bc\ndef";
    // Anchor 1 and caret 4 select "bcd", which the inserted text replaces.
    QTest::newRow("otherEntryReplacesTheSelection") << "abcdef" << 4 << 1 << 1 << "a<B></B>ef";
    QTest::newRow("lineWithoutEquals") << "ab" << 2 << 2 << 2 << "abplain";
    QTest::newRow("twoEquals") << "ab" << 0 << 0 << 3 << "b=cab";
    QTest::newRow("onlyEquals") << "ab" << 1 << 1 << 4 << "ab";
  }
  void insertion() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    QFETCH(int, entry);
    QFETCH(QString, after);
    TMacroPopup popup;
    popup.SetEntries(ReadMenu(kIni));
    QPlainTextEdit memo(before);
    QTextCursor cursor = memo.textCursor();
    // The anchor is set first; moving on with KeepAnchor then stretches the selection to the
    // caret.
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    popup.InsertEntry(memo, entry);
    QCOMPARE(memo.toPlainText(), after);
    // Entry 0 ends the memo, so its caret must equal the length of the text: 11 for
    // "abc\ndef\n<P>". Other entries may have text after the caret.
    if (entry == 0) QCOMPARE(memo.textCursor().position(), int(after.size()));
  }

  // An entry whose text takes an item's name offers the document's items, asked for
  // each time it opens, after the entry as it is.
  void anEntryThatTakesANameOffersTheItems() {
    TMacroPopup popup;
    std::vector<std::string> names = {"Start"};
    // The names must be set before SetEntries, which decides while building whether an entry
    // becomes a submenu. The lambda captures by reference, so a name added later is seen at the
    // next opening.
    popup.SetItemNames([&names] { return names; });
    popup.SetEntries(ReadMenu("first=x\nlink=<HTML>See [[Name]].\n"));
    QPlainTextEdit memo(QStringLiteral("ab"));
    const std::unique_ptr<QMenu> context(memo.createStandardContextMenu());
    // Sets the memo as the target; without it the triggers below would insert nothing.
    popup.OfferIn(*context, memo);
    QMenu* items = popup.actions().at(1)->menu();
    QVERIFY(items != nullptr);
    names.push_back("R&D");
    // Emitting the signal by hand fills the submenu without putting it on screen.
    emit items->aboutToShow();
    QStringList labels;
    for (const QAction* action : items->actions()) labels << action->text();
    // The empty label is the separator, so the names start at action 2 and "R&D" is action 3.
    QCOMPARE(labels, (QStringList{"link=<HTML>See [[Name]].", "", "Start", "R&&D"}));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);
    items->actions().at(3)->trigger();
    QCOMPARE(memo.toPlainText(), QStringLiteral("a<HTML>See [[R&D]].b"));
    items->actions().at(0)->trigger();
    QVERIFY(memo.toPlainText().contains("See [[Name]]."));

    // With no source of names the same line stays a plain action, although it holds the mark.
    TMacroPopup withoutNames;
    withoutNames.SetEntries(ReadMenu("first=x\nlink=<HTML>See [[Name]].\n"));
    QCOMPARE(withoutNames.actions().at(1)->menu(), nullptr);
  }

  // The caret goes where the entry's marker stood; the marker is not inserted.
  void theCaretGoesToTheMarker_data() {
    // The memo holds "abc" with the caret at 2. For an entry placed there the expected caret is 2
    // plus the characters before the first marker: "<B>" gives 5. Entry 0 counts from its new line
    // instead: 4 for "abc\n" plus 6 for "<HTML>" gives 10.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::newRow("inTheMiddle") << QByteArray("x=\nb=<B>{{..CARET..}}</B>\n") << 1 << "ab<B></B>c"
                                 << 5;
    QTest::newRow("firstEntryOnItsNewLine")
        << QByteArray("h=<HTML>{{..CARET..}}!\n") << 0 << "abc\n<HTML>!" << 10;
    QTest::newRow("withoutMarkerAfterTheText")
        << QByteArray("x=\nb=<B></B>\n") << 1 << "ab<B></B>c" << 9;
    QTest::newRow("secondMarkerLeftOut")
        << QByteArray("x=\nb={{..CARET..}}1{{..CARET..}}2\n") << 1 << "ab12c" << 2;
    // Two letters of two bytes each move the caret by 2, not 4: positions count characters after
    // decoding.
    QTest::newRow("lettersBeforeTheMarkerCountOnce")
        << QByteArray("x=\nb=\xC3\xA9\xC3\xA9{{..CARET..}}\n") << 1
        << QString::fromUtf8("ab\u00E9\u00E9c") << 4;
    // A lone E9 byte is not valid UTF-8, so the file is read one character per byte.
    QTest::newRow("notUtf8") << QByteArray("x=\nb=\xE9{{..CARET..}}\xE9\n") << 1
                             << QString::fromUtf8("ab\u00E9\u00E9c") << 3;
  }
  void theCaretGoesToTheMarker() {
    QFETCH(QByteArray, ini);
    QFETCH(int, entry);
    QFETCH(QString, after);
    QFETCH(int, caret);
    TMacroPopup popup;
    popup.SetEntries(ReadMenu(ini.toStdString()));
    QPlainTextEdit memo(QStringLiteral("abc"));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(2);
    memo.setTextCursor(cursor);
    popup.InsertEntry(memo, entry);
    QCOMPARE(memo.toPlainText(), after);
    QCOMPARE(memo.textCursor().position(), caret);
    QVERIFY(!memo.textCursor().hasSelection());
    // The label still shows the marker, as it is the whole line; the inserted text does not.
    QVERIFY(popup.actions().at(entry)->text().contains(QStringLiteral("{{..CARET..}}")) ==
            ini.contains("{{..CARET..}}"));
  }

  // A line wider than the screen is shortened in its middle, its whole line the
  // entry's tip; a line that fits has no tip.
  void aLabelWiderThanTheScreenIsShortenedInTheMiddle() {
    const std::string longLine = "start=<HTML><B>" + std::string(1000, 'x') + "end";
    TMacroPopup popup;
    popup.SetEntries(ReadMenu("short=<P>\n" + longLine + "\n"));
    QCOMPARE(popup.actions().size(), 2);
    QVERIFY(popup.toolTipsVisible());
    const QAction* shortEntry = popup.actions().at(0);
    const QAction* longEntry = popup.actions().at(1);
    QCOMPARE(shortEntry->text(), QStringLiteral("short=<P>"));
    QCOMPARE(shortEntry->toolTip(), shortEntry->text());  // Qt's default: the text
    const QString label = longEntry->text();
    QVERIFY(label.startsWith(QStringLiteral("start=")));
    QVERIFY(label.endsWith(QStringLiteral("end")));
    // U+2026 is the ellipsis that Qt puts where it cuts the text.
    QVERIFY(label.contains(QChar(0x2026)));
    const int screen = popup.screen()->availableGeometry().width();
    QVERIFY(QFontMetrics(popup.font()).horizontalAdvance(label) < screen);
    // The tip was escaped into rich text, so parsing it as HTML must give back the line with its
    // tags as plain characters.
    QTextDocument tip;  // shown as it is, not as markup
    tip.setHtml(longEntry->toolTip());
    QCOMPARE(tip.toPlainText(), QString::fromStdString(longLine));
    QPlainTextEdit memo;
    popup.InsertEntry(memo, 1);  // the whole text all the same
    QCOMPARE(memo.toPlainText(),
             QString::fromStdString("<HTML><B>" + std::string(1000, 'x') + "end"));
  }

  void choosingAnEntryInsertsWithoutTheClipboard() {
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
    TMacroPopup popup;
    popup.SetEntries(ReadMenu(kIni));
    QPlainTextEdit memo(QStringLiteral("xy"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);
    popup.PopupOver(memo, QPoint(10, 10));
    // PopupOver returns at once, so the test waits for the menu before clicking in it.
    QTRY_VERIFY(popup.isVisible());
    QAction* bold = popup.actions().at(1);
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(bold).center());
    QTRY_VERIFY(!popup.isVisible());
    QCOMPARE(memo.toPlainText(), QStringLiteral("x<B></B>y"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
  }

  void anEmptyMenuShowsNothing() {
    TMacroPopup popup;
    popup.SetEntries(TMacroMenu{});
    QPlainTextEdit memo;
    popup.PopupOver(memo, QPoint(10, 10));
    // No wait is needed: with no entries PopupOver returns before it asks Qt to show anything.
    QVERIFY(!popup.isVisible());
  }

  void notUtf8TemplateIniIsReadByteForCharacter() {
    TMacroPopup popup;
    popup.SetEntries(ReadMenu("e=\xE9t\xE9\n"));
    QPlainTextEdit memo;
    popup.InsertEntry(memo, 0);
    QCOMPARE(memo.toPlainText(), QStringLiteral("\n\u00E9t\u00E9"));
  }

  void ctrlJInTheItemsEditorsMemoInsertsIntoTheItem() {
    TScriptedPrompter prompter;
    TClassDocument document;
    document.Events.SetItemText(document.Events.AddItem("OnClick"), {"called"});
    TTextCodec codec;
    TMacroPopup popup;
    popup.SetEntries(ReadMenu(kIni));
    TForm2 form(prompter);
    form.move(50, 40);
    form.Open(document, TItemKind::ikEvents, codec, &popup);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* memo = Child<QPlainTextEdit>(form, "RichEdit1");

    // Ctrl+J in the edit line opens nothing.
    auto* edit = Child<QWidget>(form, "Edit1");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    QVERIFY(!popup.isVisible());

    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    // The caret is put at the start to show that entry 0 still goes to the end of the memo.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_J, Qt::ControlModifier);
    QTRY_VERIFY(popup.isVisible());
    QCOMPARE(memo->y(), 217);
    // This is the sum PositionOver makes: half the memo's width from the window's left edge, and
    // the memo's top plus 50 below the window's top edge.
    QCOMPARE(popup.pos(), QPoint(form.x() + memo->width() / 2, form.y() + 217 + 50));
    QTest::mouseClick(&popup, Qt::LeftButton, {},
                      popup.actionGeometry(popup.actions().at(0)).center());
    QTRY_VERIFY(!popup.isVisible());
    QCOMPARE(memo->toPlainText(), QStringLiteral("called\n<P>"));

    QTest::keyClick(memo, Qt::Key_J, Qt::ControlModifier);
    QTRY_VERIFY(popup.isVisible());
    QTest::mouseClick(&popup, Qt::LeftButton, {},
                      popup.actionGeometry(popup.actions().at(1)).center());
    QTRY_VERIFY(!popup.isVisible());
    Child<QAbstractButton>(form, "Button4")->click();
    // The first insertion left the caret after "<P>", so entry 1 continues on that line.
    QCOMPARE(document.Events.ItemText(0), (TLines{"called", "<P><B></B>"}));
  }

  // 200,000 entries: the menu is built about as fast as template.ini is read (it took
  // minutes with one action each), shows at most kMenuEntries items in any menu, and
  // every entry is reached through the submenus of its range.
  void aTemplateIniOfAnyLengthGivesAMenuAtOnce() {
    // With 40 entries to a menu, 200,000 need ranges of 64,000 at the top, then 1,600, then 40.
    // SetEntries makes just the four top submenus; the rest waits for aboutToShow.
    constexpr int kCount = 200000;
    std::string bytes;
    for (int i = 0; i < kCount; ++i)
      bytes += "m" + std::to_string(i) + "=<" + std::to_string(i) + ">\n";
    QElapsedTimer timer;
    timer.start();
    const TMacroMenu menu = ReadMenu(bytes);
    const qint64 reading = timer.nsecsElapsed();
    QCOMPARE(menu.Count(), kCount);
    TMacroPopup popup;
    timer.restart();
    popup.SetEntries(menu);
    const qint64 building = timer.nsecsElapsed();
    // The limit is relative to the reading time, so it follows the machine's speed; the added 50
    // ms keeps a very short reading from making it too tight.
    QVERIFY2(building < 3 * reading + 50'000'000,
             qPrintable(QStringLiteral("%1 ns against %2 ns").arg(building).arg(reading)));

    // The values sit on both sides of range borders: 39 and 40 fall in different menus of 40, 1599
    // and 1600 in different ranges of 1,600.
    for (const int entry : {0, 39, 40, 1599, 1600, 123456, kCount - 1}) {
      QAction* chosen = nullptr;
      QMenu* level = &popup;
      // Four levels are enough: 123456 is found through 64001 to 128000, 123201 to 124800 and
      // 123441 to 123480, then as an entry.
      for (int depth = 0; depth < 4 && !chosen && level; ++depth) {
        if (level != &popup) emit level->aboutToShow();  // filled as it opens
        QVERIFY(level->actions().size() <= TMacroPopup::kMenuEntries);
        QMenu* next = nullptr;
        for (QAction* action : level->actions()) {
          if (action->menu()) {
            // "Entries FIRST to LAST", counted from 1
            const QStringList words = action->text().split(QLatin1Char(' '));
            // The labels count from 1 and `entry` from 0, hence the + 1.
            if (words.at(1).toInt() <= entry + 1 && entry + 1 <= words.at(3).toInt())
              next = action->menu();
          } else if (action->text() == QStringLiteral("m%1=<%1>").arg(entry)) {
            chosen = action;
          }
        }
        level = next;
      }
      QVERIFY2(chosen, qPrintable(QString::number(entry)));
      QPlainTextEdit memo;
      memo.setPlainText(QStringLiteral("x"));
      memo.moveCursor(QTextCursor::Start);
      // Makes this round's memo the target; the one of the round before no longer exists.
      popup.PopupOver(memo, QPoint(0, 0));
      chosen->trigger();
      // Triggering an action in code does not close the menu as a click would.
      popup.hide();
      QCOMPARE(memo.toPlainText(),
               entry == 0 ? QStringLiteral("x\n<0>") : QStringLiteral("<%1>x").arg(entry));
    }
  }
};

QTEST_MAIN(TMacroPopupTest)
#include "MacroPopup_test.moc"
