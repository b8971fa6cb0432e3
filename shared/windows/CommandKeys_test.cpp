/*
 * Presses Ctrl+E in a line edit that claims every ShortcutOverride, first without and then with
 * the filter; the first round, with 0 runs, proves that the edit really keeps the key from the
 * action.
 */
#include "CommandKeys.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A line edit that wants every key for itself, as one does with Ctrl+E under X11.
class TGreedyEdit : public QLineEdit {
 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return QLineEdit::event(event);
    // An accepted ShortcutOverride makes Qt deliver the key to the control as a plain press
    // instead of running the short cut.
    event->accept();
    return true;
  }
};

}  // namespace

class TCommandKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsShortCutsComeBeforeATextControls() {
    for (const bool kept : {false, true}) {
      QWidget window;
      auto* edit = new TGreedyEdit;
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(edit);
      auto* action = new QAction(&window);
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
      window.addAction(action);
      int runs = 0;
      QObject::connect(action, &QAction::triggered, [&runs] { ++runs; });
      // Made after the edit and the action, since its constructor looks for both just once; the
      // window owns it.
      if (kept) new TCommandKeys(window);
      window.show();
      QApplication::setActiveWindow(&window);
      QVERIFY(QTest::qWaitForWindowActive(&window));
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
      QCOMPARE(runs, kept ? 1 : 0);
      QTest::keyClicks(edit, QStringLiteral("ab"));  // other keys stay the text's
      QCOMPARE(edit->text(), QStringLiteral("ab"));
    }
  }
};

QTEST_MAIN(TCommandKeysTest)
#include "CommandKeys_test.moc"
