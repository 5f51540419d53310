#pragma once

#include "platform/ClipboardContent.h"
#include "platform/Platform.h"

#include <QClipboard>
#include <QKeyCombination>
#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace kopix {

// The part of the desktop that depends on the window system the session runs: the frame the window
// manager puts around windows, activation, NumLock, reading other programs' clipboard, the window the user
// came from and typing into it, and keys taken on the whole desktop. What every Linux desktop shares (files,
// openers, help, message boxes) is LinuxPlatform's own.
class WindowSession {
public:
    virtual ~WindowSession() = default;

    // What this session can do at all; what it cannot, it answers at once rather than failing late.
    virtual SessionAbilities abilities() const = 0;

    // The frame the window manager puts around a window with these flags in the normal state, when it says.
    virtual std::optional<QMargins> normalFrameExtents(Qt::WindowFlags flags) = 0;
    // Puts that question now, for an answer a little later.
    virtual void askFrameExtents(Qt::WindowFlags flags) = 0;
    // Gives a window the focus at the user's request.
    virtual void activate(QWidget* window) = 0;

    virtual std::optional<bool> numLockOn() = 0;
    virtual void watchNumLock(std::function<void()> onChange) = 0;

    // As Platform's: the preview's read, and a whole text of the clipboard or the primary selection.
    virtual void readClipboard(QObject* context, std::function<void(const ClipboardContent&)> done) = 0;
    virtual void readWholeText(QClipboard::Mode mode, QObject* context,
                               std::function<void(const std::optional<QString>&)> done) = 0;

    virtual bool followActiveWindow() = 0;
    virtual OtherWindow previousWindow() = 0;
    virtual void pasteInto(OtherWindow window, QKeyCombination key,
                           std::function<void(PasteOutcome)> done) = 0;
    virtual bool activateOtherWindow(OtherWindow window) = 0;
    virtual QString grabGlobalKey(QKeyCombination key, std::function<void()> pressed,
                                  std::function<void(const QString& problem)> changed) = 0;
    virtual QString probeGlobalKey(QKeyCombination key) = 0;
};

// The session of the window system the application runs on: X11 (also through XWayland), or for any
// other what Qt alone gives. Made once the application object exists.
std::unique_ptr<WindowSession> makeWindowSession();

// What Qt holds of the clipboard or the primary selection in this process: Kopix's own copies, and
// everything on a window system Kopix reads no other way.
ClipboardContent qtClipboardContent();
std::optional<QString> qtClipboardText(QClipboard::Mode mode);

} // namespace kopix
