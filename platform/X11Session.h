#pragma once

#include "platform/WindowSession.h"

#include <memory>
#include <optional>

namespace kopix {

class X11ActiveWindow;
class X11ClipboardReader;
class X11GlobalKey;
class X11NumLock;

// The session of an X server (also XWayland): the window manager's answers through EWMH, XKB's NumLock,
// other programs' clipboard read on connections of Kopix's own, XTest for typing, XGrabKey for the
// global key.
class X11Session : public WindowSession {
public:
    X11Session();
    ~X11Session() override;

    SessionAbilities abilities() override { return {}; }
    std::optional<QMargins> normalFrameExtents(Qt::WindowFlags flags) override;
    void askFrameExtents(Qt::WindowFlags flags) override;
    void activate(QWidget* window) override;
    std::optional<bool> numLockOn() override;
    void watchNumLock(std::function<void()> onChange) override;
    void readClipboard(QObject* context, std::function<void(const ClipboardContent&)> done) override;
    void readClipboardText(QObject* context,
                           std::function<void(const std::optional<QString>&)> done) override;
    void readPrimaryText(QObject* context, std::function<void(const std::optional<QString>&)> done) override;
    bool followActiveWindow() override;
    OtherWindow previousWindow() override;
    void pasteInto(OtherWindow window, QKeyCombination key, std::function<void(PasteOutcome)> done) override;
    bool activateOtherWindow(OtherWindow window) override;
    bool grabGlobalKey(QKeyCombination key, std::function<void()> pressed,
                       std::function<void(bool taken, const QString& problem)> changed,
                       QString* reason = nullptr) override;
    bool probeGlobalKey(QKeyCombination key, QString* reason = nullptr) override;

private:
    void readWholeText(QClipboard::Mode mode, QObject* context,
                       std::function<void(const std::optional<QString>&)> done);
    // A window with these flags that the window manager has been asked about; none when no window manager
    // answers such questions.
    static std::unique_ptr<QWidget> askAboutStandIn(Qt::WindowFlags flags);
    struct FrameQuestion {
        Qt::WindowFlags flags;
        std::unique_ptr<QWidget> standIn;
    };
    std::optional<FrameQuestion> m_frameQuestion; // asked ahead (askFrameExtents), not yet answered
    // Made on first use.
    X11NumLock& numLock();
    std::unique_ptr<X11NumLock> m_numLock;
    X11ActiveWindow& activeWindow();
    std::unique_ptr<X11ActiveWindow> m_activeWindow;
    X11GlobalKey& globalKey();
    std::unique_ptr<X11GlobalKey> m_globalKey;
    quint32 m_globalKeyTime = 0; // while the global key's press is handled, its X time
    std::unique_ptr<X11ClipboardReader> m_clipboardReader;
    std::unique_ptr<X11ClipboardReader> m_pasteReader;
    std::unique_ptr<X11ClipboardReader> m_primaryReader;
};

} // namespace kopix
