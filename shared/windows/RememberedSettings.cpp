#include "RememberedSettings.h"

#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <cerrno>

#include "NamedWidget.h"
#include "RecentFileLabels.h"
#include "SystemReason.h"

namespace {

const QString kGeometryKey = QStringLiteral("geometry");
const QString kRecentFilesKey = QStringLiteral("recentFiles");

// Remembered settings are a few hundred bytes; a larger file is no file of ours.
constexpr off_t kLargestSettingsFile = 1 << 20;

// The file of the program's QSettings, found without reading it: QSettings reads its
// file as it is made, and a FIFO there would never answer. A QSettings of a name that
// no program uses tells the folder.
QString SettingsPath() {
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                        QCoreApplication::organizationName(),
                        QStringLiteral("remembered-settings-probe"));
  const QString folder = QFileInfo(probe.fileName()).path();
  const QString application = QCoreApplication::applicationName();
  return application.isEmpty() ? folder + QStringLiteral(".conf")
                               : QDir(folder).filePath(application + QStringLiteral(".conf"));
}

// Why the settings file cannot be read, or nothing when it can (a missing file is
// made by the first value stored).
QString Refusal() {
  const QString path = SettingsPath();
  struct stat status {};
  const QByteArray bytes = QFile::encodeName(path);
  if (::stat(bytes.constData(), &status) != 0)
    return errno == ENOENT ? QString()
                           : QFile::decodeName(PathWithReason(bytes.toStdString(), errno).c_str());
  if (!S_ISREG(status.st_mode)) return path + QStringLiteral(": not a regular file");
  if (status.st_size > kLargestSettingsFile)
    return path + QStringLiteral(": larger than %1 bytes").arg(kLargestSettingsFile);
  return {};
}

// What is remembered while the file cannot be used: kept for this run only.
QVariantMap& RunOnly() {
  static QVariantMap values;
  return values;
}

QVariant Stored(const QString& key) {
  if (Refusal().isEmpty()) return QSettings().value(key);
  return RunOnly().value(key);
}

void Store(const QString& key, const QVariant& value) {
  if (Refusal().isEmpty())
    QSettings().setValue(key, value);
  else
    RunOnly().insert(key, value);
}

// Paths are the file system's bytes; QSettings keeps them as text.
QString ToText(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string ToPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

QString SettingsFileRefusal() { return Refusal(); }

bool RestoreGeometry(QWidget& window) {
  const auto geometry = Stored(kGeometryKey).toByteArray();
  const bool restored = !geometry.isEmpty() && window.restoreGeometry(geometry);
  KeepOnScreen(window);
  return restored;
}

void KeepOnScreen(QWidget& window) {
  // The layout gives the minimum size, which a hidden window has not learnt yet.
  if (window.layout() != nullptr) window.layout()->activate();
  const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame is known only once the window was shown; before, the geometry stands
  // for it.
  const QRect outside = window.frameGeometry();
  const QRect inside = window.geometry();
  const QMargins frame =
      window.isVisible()
          ? QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                     outside.right() - inside.right(), outside.bottom() - inside.bottom())
          : QMargins();
  const QSize room = area.size().shrunkBy(frame);
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
  const QRect outer = window.geometry() + frame;
  const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
  // A move places the frame, which a hidden window does not have yet: there the
  // window manager would put the frame where its inside was, one title bar higher,
  // and the window would come back that much lower in every run.
  if (window.isVisible())
    window.move(x, y);
  else
    window.setGeometry(QRect(QPoint(x, y), window.size()));
}

void StoreGeometry(const QWidget& window) { Store(kGeometryKey, window.saveGeometry()); }

QString RememberedValue(const QString& key) { return Stored(key).toString(); }

void Remember(const QString& key, const QString& value) { Store(key, value); }

TRecentFiles::TRecentFiles(QMenu* fileMenu, std::function<void(const std::string&)> open)
    : QObject(fileMenu), open_(std::move(open)) {
  menu_ = Named(fileMenu->addMenu(QStringLiteral("&Recent files")), "RecentFiles1");
  // Filled as it opens: a file deleted meanwhile is not offered.
  connect(menu_, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
  Fill();
}

std::vector<std::string> TRecentFiles::Files() const {
  QStringList kept;
  // Whatever the file holds, at most kMaxFiles entries are looked at past the gone ones.
  for (const auto& text : Stored(kRecentFilesKey).toStringList()) {
    if (kept.size() == kMaxFiles) break;
    if (QFileInfo::exists(text)) kept << text;
  }
  std::vector<std::string> files;
  for (const auto& text : kept) files.push_back(ToPath(text));
  return files;
}

void TRecentFiles::Add(const std::string& path) {
  QStringList files{ToText(path)};
  for (const auto& file : Files())
    if (file != path && files.size() < kMaxFiles) files << ToText(file);
  Store(kRecentFilesKey, files);
  Fill();
}

void TRecentFiles::Fill() {
  const auto files = Files();
  QStringList texts;
  for (const auto& file : files) texts << ToText(file);
  Store(kRecentFilesKey, texts);  // the dropped ones are gone for good
  menu_->clear();
  const QStringList labels = RecentFileLabels(texts);
  int number = 0;
  for (const auto& file : files) {
    ++number;
    auto* action = menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(
        QString(labels.at(number - 1)).replace(QLatin1Char('&'), QStringLiteral("&&"))));
    Named(action, ("RecentFile" + std::to_string(number)).c_str());
    action->setToolTip(ToText(file));
    action->setData(ToText(file));
    connect(action, &QAction::triggered, this, [this, file] { open_(file); });
  }
  menu_->setEnabled(!files.empty());
}
