#include "RememberedSettings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QWidget>

#include "NamedWidget.h"

namespace {

const QString kGeometryKey = QStringLiteral("geometry");
const QString kRecentFilesKey = QStringLiteral("recentFiles");

// Paths are the file system's bytes; QSettings keeps them as text.
QString ToText(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string ToPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

bool RestoreGeometry(QWidget& window) {
  const auto geometry = QSettings().value(kGeometryKey).toByteArray();
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void StoreGeometry(const QWidget& window) {
  QSettings().setValue(kGeometryKey, window.saveGeometry());
}

QString RememberedValue(const QString& key) { return QSettings().value(key).toString(); }

void Remember(const QString& key, const QString& value) { QSettings().setValue(key, value); }

TRecentFiles::TRecentFiles(QMenu* fileMenu, std::function<void(const std::string&)> open)
    : QObject(fileMenu), open_(std::move(open)) {
  menu_ = Named(fileMenu->addMenu(QStringLiteral("Recent files")), "RecentFiles1");
  // Filled as it opens: a file deleted meanwhile is not offered.
  connect(menu_, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
  Fill();
}

std::vector<std::string> TRecentFiles::Files() const {
  QStringList kept;
  for (const auto& text : QSettings().value(kRecentFilesKey).toStringList())
    if (QFileInfo::exists(text) && kept.size() < kMaxFiles) kept << text;
  std::vector<std::string> files;
  for (const auto& text : kept) files.push_back(ToPath(text));
  return files;
}

void TRecentFiles::Add(const std::string& path) {
  QStringList files{ToText(path)};
  for (const auto& file : Files())
    if (file != path && files.size() < kMaxFiles) files << ToText(file);
  QSettings().setValue(kRecentFilesKey, files);
  Fill();
}

void TRecentFiles::Fill() {
  const auto files = Files();
  QStringList texts;
  for (const auto& file : files) texts << ToText(file);
  QSettings().setValue(kRecentFilesKey, texts);  // the dropped ones are gone for good
  menu_->clear();
  int number = 0;
  for (const auto& file : files) {
    ++number;
    auto* action = menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(
        QFileInfo(ToText(file)).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
    Named(action, ("RecentFile" + std::to_string(number)).c_str());
    action->setToolTip(ToText(file));
    action->setData(ToText(file));
    connect(action, &QAction::triggered, this, [this, file] { open_(file); });
  }
  menu_->setEnabled(!files.empty());
}
