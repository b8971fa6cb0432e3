/*
 * Checks that an exception leaving a click handler ends up as a message at the prompter, and that
 * the same button still answers a second click without a second message.
 */
#include "GuardedApplication.h"

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "ScriptedPrompter.h"

class TGuardedApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void escapedExceptionIsShownAndTheProgramGoesOn() {
    TScriptedPrompter prompter;
    // The cast holds because main makes qApp a TGuardedApplication.
    static_cast<TGuardedApplication*>(qApp)->SetPrompter(&prompter);
    QPushButton button(QStringLiteral("Throw"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
      if (++clicks == 1) throw std::runtime_error("handler failed");
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(prompter.Messages(), std::vector<std::string>{"handler failed"});
    QTest::mouseClick(&button, Qt::LeftButton);  // still answering
    QCOMPARE(clicks, 2);
    QCOMPARE(prompter.Messages().size(), std::size_t{1});
    // The prompter ends with this function while the application object lives on, so its pointer
    // is withdrawn.
    static_cast<TGuardedApplication*>(qApp)->SetPrompter(nullptr);
  }
};

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  TGuardedApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GuardedApplication_test.moc"
