#include "platform/LinuxPlatform.h"

#include "core/FileSystem.h"
#include "core/HelpPages.h"
#include "core/PathBytes.h"
#include "core/PathRules.h"
#include "core/WindowGeometry.h"
#include "platform/DetachedProcess.h"
#include "platform/MessageDialog.h"
#include "platform/WindowSession.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <limits>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kopix {

namespace {

bool readFlag(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(1) == "1";
}

} // namespace

bool blockDeviceIsRemovable(const QString& sysfsRoot, unsigned major, unsigned minor) {
    const QString device =
        QFileInfo(sysfsRoot + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor)).canonicalFilePath();
    if (device.isEmpty())
        return false;
    // A partition has a "partition" file and its disk is the folder above it.
    if (QFileInfo::exists(device + QStringLiteral("/removable")))
        return readFlag(device + QStringLiteral("/removable"));
    return readFlag(QFileInfo(device).path() + QStringLiteral("/removable"));
}

LinuxPlatform::LinuxPlatform() = default;

LinuxPlatform::~LinuxPlatform() = default;

WindowSession& LinuxPlatform::session() {
    if (!m_session)
        m_session = makeWindowSession();
    return *m_session;
}

bool LinuxPlatform::isOnRemovableDrive(const QString& folder) {
    struct stat info {};
    if (::stat(pathBytes(folder).constData(), &info) != 0)
        return false;
    return blockDeviceIsRemovable(QStringLiteral("/sys"), major(info.st_dev), minor(info.st_dev));
}

QRect LinuxPlatform::workAreaNear(const QRect& rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> geometries;
    for (QScreen* screen : screens)
        geometries.append(screen->geometry());
    const int nearest = nearestScreen(rect, geometries);
    if (nearest < 0)
        return rect;
    return screens[nearest]->availableGeometry();
}

QRect LinuxPlatform::normalRectangle(const QWidget* window) {
    const QRect inner = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    // A maximised (or full-screen) window has the frame of that state: openbox drops the borders, so the
    // normal rectangle worked out with it would lie a pixel right of and below the real one, and a pixel
    // smaller each way, on every exit. The frame of the normal state is asked for instead.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        if (const std::optional<QMargins> normal = session().normalFrameExtents(window->windowFlags()))
            frame = *normal;
    }
    return inner.marginsAdded(frame);
}

QMargins LinuxPlatform::frameExtents(QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        if (const QMargins known = handle->frameMargins(); !known.isNull())
            return known;
    }
    return session().normalFrameExtents(window->windowFlags()).value_or(QMargins());
}

void LinuxPlatform::setStayOnTop(QWidget* window, bool onTop) {
    // Changing the flags of the QWindow asks the window manager to switch _NET_WM_STATE_ABOVE on the
    // mapped window; QWidget::setWindowFlag would hide and re-create it.
    QWindow* handle = window->windowHandle();
    if (!handle) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    Qt::WindowFlags flags = handle->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    handle->setFlags(flags);
}

void LinuxPlatform::bringToFront(QWidget* window) {
    // A box open over the window is what wants an answer.
    QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    session().activate(target);
}

int LinuxPlatform::showMessage(const MessageRequest& request) {
    if (m_askingStopped) {
        qWarning().noquote() << request.text.section(QStringLiteral("\r\n"), 0, 0);
        return MessageDialog::cancelledAnswer(request.buttons);
    }
    return MessageDialog::run(request, [this](int context) { showHelp(context); });
}

void LinuxPlatform::showErrorBox(QWidget* owner, const QString& title, const QString& text) {
    if (m_askingStopped) {
        qWarning().noquote() << text;
        return;
    }
    MessageDialog::runErrorBox(owner, title, text);
}

void LinuxPlatform::stopAsking() {
    m_askingStopped = true;
    cancelModalWindows();
}

bool LinuxPlatform::showHelp(int context, QString* reason) {
    const QString program = folderPart(executablePath());
    if (const QString page = helpPage(program, context); !page.isEmpty())
        return openWithDesktopProgram(DesktopTarget::HelpPage, page, executablePath(), reason);
    // A copy built or unpacked without them: the user learns where they were looked for.
    const QStringList folders = helpFolders(program);
    if (reason)
        *reason = QCoreApplication::translate("LinuxPlatform",
                                              "ヘルプのページがありません（%1 にも %2 にもありません）。")
                      .arg(pathForDisplay(folders[0]), pathForDisplay(folders[1]));
    return false;
}

bool LinuxPlatform::startProgram(const QString& program, const QString& argument) {
    // Its own process, not waited for: what it does then is its own affair.
    return startDetachedProcess(program, {argument});
}

bool LinuxPlatform::openWithDesktop(const QString& path, DesktopTarget target, QString* reason) {
    return openWithDesktopProgram(target, path, executablePath(), reason);
}

qint64 LinuxPlatform::memoryBytes() {
    // A system that does not say is taken to have as much as any machine Kopix runs on.
    return physicalMemoryBytes().value_or(std::numeric_limits<qint64>::max());
}

bool LinuxPlatform::openUrl(const QUrl& url, QString* reason) {
    // A program that opens anything would as gladly open a local file or start a program; web pages only.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return true;
    return openWithDesktopProgram(DesktopTarget::WebPage, url.toString(QUrl::FullyEncoded), executablePath(),
                                  reason);
}

} // namespace kopix
