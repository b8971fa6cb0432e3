#pragma once
// Window tests: while a TSettingsFolder lives, what the windows remember between
// runs (QSettings) lives in a fresh folder of its own, so no test sees another's.

#include <QSettings>
#include <QString>

#include "TempFolder.h"

class TSettingsFolder {
 public:
  TSettingsFolder() {
    const QString path = QString::fromStdString(folder_.Path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
  }

 private:
  TTempFolder folder_;
};
