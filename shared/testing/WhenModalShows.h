#pragma once
// A window test that opens a modal window (a dialog's exec()) answers it from inside
// that window's own event loop: WhenModalShows is called before the click that opens it.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the modal window once it shows. A modal window that never shows fails
// the test (the QTRY_VERIFY below) instead of leaving `act` unrun without a word.
inline void WhenModalShows(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
    act(QApplication::activeModalWidget());
  });
}

// The same for a modal window of class T (a dialog of the program's own); another
// modal window in its place fails the test.
template <class T>
void WhenModalShows(std::function<void(T&)> act) {
  WhenModalShows([act](QWidget* shown) {
    auto* dialog = dynamic_cast<T*>(shown);
    QVERIFY2(dialog != nullptr, qPrintable(shown->objectName()));
    act(*dialog);
  });
}
