#pragma once
// How a window opens a web address or a page: by default the desktop's own opener
// (the user's browser); tests give one that records what it was asked to open.

#include <QDesktopServices>
#include <QUrl>
#include <functional>

using TUrlOpener = std::function<void(const QUrl&)>;

inline void OpenOnDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }
