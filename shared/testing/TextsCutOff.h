#pragma once
// Window layout tests: a caption wider than its control is cut off on screen, also
// when the control itself lies wholly inside its parent (ControlsCutOff).

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include "Mnemonics.h"

// Every visible label, button and check box of `window` whose caption (without its
// access-key marks) does not fit in it, by name, caption and the widths.
inline QStringList TextsCutOff(const QWidget& window) {
  QStringList cut;
  const auto check = [&cut](const QWidget& control, const QString& text, int room) {
    const QString shown = WithoutMnemonic(text);
    const QFontMetrics metrics(control.font());
    const int needed = metrics.horizontalAdvance(shown);
    if (needed > room || metrics.height() > control.height())
      cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                 .arg(control.objectName(), shown)
                 .arg(needed)
                 .arg(metrics.height())
                 .arg(room)
                 .arg(control.height());
  };
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
    check(*label, label->text(), label->contentsRect().width());
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    const QStyle* style = button->style();
    const int beside =
        qobject_cast<const QCheckBox*>(button)
            ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button)
            : 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    check(*button, button->text(), button->width() - beside);
  }
  return cut;
}
