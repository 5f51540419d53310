#pragma once

#include "platform/ClipboardContent.h"

#include <QClipboard>
#include <QKeyCombination>
#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace kopix {

// Another program's window as the desktop session knows it. Only the session part of the platform looks
// inside; to everyone else it is a handle to pass back. A null handle is no window.
class OtherWindow {
public:
    OtherWindow() = default;
    explicit OtherWindow(quint64 native) : m_native(native) {}
    bool isNull() const { return m_native == 0; }
    // The session's own id of the window.
    quint64 native() const { return m_native; }
    bool operator==(const OtherWindow&) const = default;

private:
    quint64 m_native = 0;
};

// What became of a paste into another program's window.
enum class PasteOutcome {
    Sent,           // the window was activated and got the key
    WindowGone,     // the window no longer exists: nothing was sent
    NotActivated,   // the window did not become the active one in time: nothing was sent
    KeyNotOnLayout, // the keyboard's layout has no key for the paste key now: nothing was sent
};

// What the desktop session can do at all. Where it cannot, the program says so at once (when the user asks
// for it) instead of trying and failing.
struct SessionAbilities {
    bool globalKey = true;             // taking a key on the whole desktop
    bool pasteIntoOtherWindows = true; // knowing the window the user came from, and typing into it
    bool numLock = true;               // telling whether NumLock is on
    bool operator==(const SessionAbilities&) const = default;
};

// The part of the desktop that depends on the window system the session runs: the frame the window
// manager puts around windows, activation, NumLock, reading other programs' clipboard, the window the user
// came from and typing into it, and keys taken on the whole desktop. What every Linux desktop shares (files,
// openers, help, message boxes) is the rest of Platform.
class WindowSession {
public:
    virtual ~WindowSession() = default;

    // What this session can do at all; what it cannot, it answers at once rather than failing late.
    virtual SessionAbilities abilities() = 0;

    // The frame the window manager puts around a window with these flags in the normal state, when it says.
    virtual std::optional<QMargins> normalFrameExtents(Qt::WindowFlags flags) = 0;
    // Puts the question of the frame for a window with these flags to the window manager now, for a
    // normalFrameExtents call a little later, so that the answer is there by then rather than waited for.
    virtual void askFrameExtents(Qt::WindowFlags flags) = 0;
    // Gives a window the focus at the user's request.
    virtual void activate(QWidget* window) = 0;

    // Whether NumLock is on; nothing when the desktop cannot tell.
    virtual std::optional<bool> numLockOn() = 0;
    // Calls onChange whenever NumLock may have changed, from now on (a later call replaces it).
    virtual void watchNumLock(std::function<void()> onChange) = 0;
    // Reads what the clipboard holds and hands it to done, now or later, but never after `context` is
    // gone. Another program's content is read without blocking the event loop, and the read gives up
    // within a second when its owner does not answer. A new read abandons one still running.
    virtual void readClipboard(QObject* context, std::function<void(const ClipboardContent&)> done) = 0;
    // Reads the whole text on the clipboard for a paste, read like readClipboard (never waiting for the
    // owner, given up within a second when it does not answer) but on its own, so it and the preview never
    // cut each other off. done gets nothing when there is no text or the read failed.
    virtual void readClipboardText(QObject* context,
                                   std::function<void(const std::optional<QString>&)> done) = 0;
    // Reads the primary selection's whole text (what was last selected anywhere) for a middle-button paste,
    // the same way as readClipboardText and on a read of its own.
    virtual void readPrimaryText(QObject* context,
                                 std::function<void(const std::optional<QString>&)> done) = 0;

    // Follows which top-level window is active from now on, as the desktop tells it, so that
    // previousWindow() knows where the user came from. False when the desktop does not say which
    // window is active.
    virtual bool followActiveWindow() = 0;
    // The last active top-level window that is not one of Kopix's own; null when none is known.
    virtual OtherWindow previousWindow() = 0;
    // Activates another program's window and, only once it is the active window, sends it a key as if
    // typed (keys the user still holds are released first). done gets the outcome, later.
    virtual void pasteInto(OtherWindow window, QKeyCombination key,
                           std::function<void(PasteOutcome)> done) = 0;
    // Activates another program's window (the global key's way back); false when it no longer exists.
    virtual bool activateOtherWindow(OtherWindow window) = 0;
    // Takes a key on the whole desktop, whichever program has the focus, with NumLock and CapsLock on or
    // off; pressed runs at each press. An empty key gives the one taken back. False when it cannot be
    // taken; reason then says why, in a line for the user. The key follows the keyboard's layout when the
    // user switches it; changed is told whether it is taken in the new layout, and why not.
    virtual bool grabGlobalKey(QKeyCombination key, std::function<void()> pressed,
                               std::function<void(bool taken, const QString& problem)> changed,
                               QString* reason = nullptr) = 0;
    // Whether a key could be taken on the whole desktop now (the key taken now too); reason says why not.
    // Nothing stays taken.
    virtual bool probeGlobalKey(QKeyCombination key, QString* reason = nullptr) = 0;
};

// The session of the window system the application runs on: X11 (also through XWayland), or for any
// other what Qt alone gives. Made once the application object exists.
std::unique_ptr<WindowSession> makeWindowSession();

// What Qt holds of the clipboard or the primary selection in this process: Kopix's own copies, and
// everything on a window system Kopix reads no other way.
ClipboardContent qtClipboardContent();
std::optional<QString> qtClipboardText(QClipboard::Mode mode);

} // namespace kopix
