#pragma once

#include "platform/DesktopOpener.h"
#include "platform/MessageBox.h"
#include "platform/WindowSession.h"

#include <QMargins>
#include <QRect>
#include <QString>

class QUrl;
class QWidget;

namespace kopix {

// What the desktop does for the program. The program talks to the desktop only through this, so tests
// can put a recording fake in its place.
class Platform {
public:
    virtual ~Platform() = default;

    // Whether a folder lies on a removable drive (a USB stick, a card).
    virtual bool isOnRemovableDrive(const QString& folder) = 0;
    // The work area (the screen without panels and docks) of the screen nearest a rectangle.
    virtual QRect workAreaNear(const QRect& rect) = 0;
    // A window's outer rectangle, frame included, as it is when neither minimised nor maximised.
    virtual QRect normalRectangle(const QWidget* window) = 0;
    // The frame the window manager puts around a top-level window, known ahead of the window's first
    // showing where the window manager can tell; no margins when there is no frame or nobody says.
    virtual QMargins frameExtents(QWidget* window) = 0;
    // Switches stay-on-top without hiding, moving, activating or re-creating the window.
    virtual void setStayOnTop(QWidget* window, bool onTop) = 0;
    // Brings a window (or the box open over it) to the front with the focus, a minimised one shown again:
    // the user asked for it, by starting the program again.
    virtual void bringToFront(QWidget* window) = 0;
    // Shows a modal message box and returns the result code of the button that closed it.
    virtual int showMessage(const MessageRequest& request) = 0;
    // The error box for an error that no handler caught: stop icon, the application title, OK.
    virtual void showErrorBox(QWidget* owner, const QString& title, const QString& text) = 0;
    // Shows help at a context number: its page in the web browser. False when it could not be; reason then
    // says why, in a line for the user.
    virtual bool showHelp(int context, QString* reason = nullptr) = 0;
    // Starts a program with one argument, without a shell: nothing of either is read as a command line.
    // False when it could not be started.
    virtual bool startProgram(const QString& program, const QString& argument) = 0;
    // Opens a file (the document, in the desktop's text editor) or a folder (in the file manager) in the
    // program the desktop associates with it, never in Kopix itself. False when none was started; reason
    // then says why, in a line for the user.
    virtual bool openWithDesktop(const QString& path, DesktopTarget target, QString* reason = nullptr) = 0;

    // The machine's memory, in bytes.
    virtual qint64 memoryBytes() = 0;

    // The part of the desktop that depends on the window system the session runs.
    virtual WindowSession& session() = 0;

    // Opens a web page in the user's browser. Takes absolute http and https URLs only (anything else is
    // not handed on, and counts as done). False when the browser was not started; reason then says why.
    virtual bool openUrl(const QUrl& url, QString* reason = nullptr) = 0;
};

} // namespace kopix
