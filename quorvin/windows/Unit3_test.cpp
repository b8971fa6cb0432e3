/*
 * Checks the rename dialog through its child widgets, found by object name, and through what
 * Execute hands back. One test inspects the shown window without Execute; the other runs a table
 * of typed texts and ways to close. Since Execute blocks, that test queues its input before the
 * call and compares after it returns.
 */
#include "Unit3.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ControlsCutOff.h"
#include "TextsCutOff.h"

// Drives the rename dialog while Execute waits in its modal loop.
class TForm3Test : public QObject {
  Q_OBJECT

 private slots:
  // A small question: it keeps its size, shows every control whole, and Enter
  // means Ok.
  void isAFixedSizeQuestionWithOkAsItsDefault() {
    TForm3 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New name"));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("Button2"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Joined into one string, so a failure prints the entries found; an empty list joins to the
    // empty string.
    QCOMPARE(ControlsCutOff(dialog).join(QStringLiteral("; ")), QString());
    QCOMPARE(TextsCutOff(dialog).join(QStringLiteral("; ")), QString());
  }

  void answers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("closeBy");  // Qt::Key_Return, Qt::Key_Escape, or 0 for "Cancel"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    QTest::newRow("enterTakesTheNewName") << "Methods" << int(Qt::Key_Return) << true << "Methods";
    QTest::newRow("emptyNameIsAccepted") << "" << int(Qt::Key_Return) << true << "";
    QTest::newRow("escapeCancels") << "Methods" << int(Qt::Key_Escape) << false << "Function";
    QTest::newRow("cancelButtonCancels") << "Methods" << 0 << false << "Function";
  }

  void answers() {
    QFETCH(QString, typed);
    QFETCH(int, closeBy);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    TForm3 dialog;
    QString seen;
    // A zero timer fires only once an event loop runs, here the one inside Execute, so the input
    // reaches an open dialog.
    QTimer::singleShot(0, &dialog, [&] {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
      seen = edit->text();
      // The current caption is selected: typing replaces it.
      QTest::keyClick(edit, Qt::Key_Delete);
      // An empty `typed` sends no keys, so the edit stays as Delete left it.
      QTest::keyClicks(edit, typed);
      if (closeBy != 0)
        QTest::keyClick(edit, Qt::Key(closeBy));
      else
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button2")),
                          Qt::LeftButton);
    });
    QString caption = QStringLiteral("Function");
    QCOMPARE(dialog.Execute(caption), accepted);
    // Compared out here because a failing QCOMPARE returns from its enclosing function: in the
    // lambda that would skip the closing input and leave Execute waiting.
    QCOMPARE(seen, QStringLiteral("Function"));
    QCOMPARE(caption, result);
  }
};

QTEST_MAIN(TForm3Test)
#include "Unit3_test.moc"
