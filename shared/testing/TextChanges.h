#pragma once
// Window tests: the ways a text changes without typing, each of which must count as
// a change of the document.

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

// The row names of ChangeText's ways.
inline constexpr const char* kTextChangeWays[] = {"accessibleInsert", "accessibleSetText", "paste",
                                                  "drop"};

// A change of `control`'s text made `way`: through the accessibility interface (as
// voice control and automation tools do), by a paste, or by a drop.
inline void ChangeText(QWidget* control, const QString& way) {
  const QString text = QStringLiteral("zé");
  if (way == "accessibleInsert" || way == "accessibleSetText") {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    if (way == "accessibleSetText") {
      accessible->setText(QAccessible::Value, text);
    } else {
      auto* editable = accessible->editableTextInterface();
      QVERIFY(editable);
      editable->insertText(0, text);
    }
  } else if (way == "paste") {
    QGuiApplication::clipboard()->setText(text);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
  } else if (way == "drop") {
    QMimeData data;
    data.setText(text);
    QWidget* target = control;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) target = memo->viewport();
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
  }
}
