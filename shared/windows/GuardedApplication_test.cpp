#include "GuardedApplication.h"

#include <QEvent>
#include <QTest>
#include <stdexcept>

#include "ScriptedPrompter.h"

namespace {

// Throws out of its first event of the user type. The exception leaves through the
// application's notify only: thrown from a widget's click handler it would also pass
// Qt's own widget and input code, which is built without exceptions and leaks what
// its frames hold when unwound (the sanitizer build reports it).
class TThrowingObject : public QObject {
 public:
  int handled = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    if (++handled == 1) throw std::runtime_error("handler failed");
    return true;
  }
};

}  // namespace

class TGuardedApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void escapedExceptionIsShownAndTheProgramGoesOn() {
    TScriptedPrompter prompter;
    static_cast<TGuardedApplication*>(qApp)->SetPrompter(&prompter);
    TThrowingObject receiver;
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &first);
    QCOMPARE(prompter.Messages(), std::vector<std::string>{"handler failed"});
    QEvent second(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(&receiver, &second));  // still answering
    QCOMPARE(receiver.handled, 2);
    QCOMPARE(prompter.Messages().size(), std::size_t{1});
    static_cast<TGuardedApplication*>(qApp)->SetPrompter(nullptr);
  }
};

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  TGuardedApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GuardedApplication_test.moc"
