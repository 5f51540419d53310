#pragma once

#include "platform/Platform.h"

#include <memory>
#include <optional>

namespace kopix {

class WindowSession;

// The desktop as every Linux desktop gives it (files, openers, help, message boxes), with the part of
// the window system the session runs (WindowSession) for the rest.
class LinuxPlatform : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;
    bool isOnRemovableDrive(const QString& folder) override;
    QRect workAreaNear(const QRect& rect) override;
    QRect normalRectangle(const QWidget* window) override;
    QMargins frameExtents(QWidget* window) override;
    void setStayOnTop(QWidget* window, bool onTop) override;
    void bringToFront(QWidget* window) override;
    int showMessage(const MessageRequest& request) override;
    void showErrorBox(QWidget* owner, const QString& title, const QString& text) override;
    bool showHelp(int context, QString* reason = nullptr) override;
    bool startProgram(const QString& program, const QString& argument) override;
    bool openWithDesktop(const QString& path, DesktopTarget target, QString* reason = nullptr) override;
    qint64 memoryBytes() override;
    bool openUrl(const QUrl& url, QString* reason = nullptr) override;
    WindowSession& session() override;

    // The program is ending with nobody to answer (a signal came while the window was still being made):
    // the open boxes close as cancelled, and later ones are not shown but answered so at once.
    void stopAsking();

private:
    // Made on first use, when the application (and its window system) is there.
    std::unique_ptr<WindowSession> m_session;
    bool m_askingStopped = false;
};

// Whether the block device major:minor is removable, read from a sysfs tree (a parameter for tests). The
// flag lives on the whole disk, so a partition looks one folder up.
bool blockDeviceIsRemovable(const QString& sysfsRoot, unsigned major, unsigned minor);

} // namespace kopix
