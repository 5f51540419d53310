/*
 * Picks the window-system session once the application exists: the X11 session when Qt runs on its
 * xcb plugin, otherwise a plain session built only on what Qt offers. The plain session knows no
 * other program's windows and takes no desktop-wide keys. Its clipboard reads call done at once,
 * before returning, with what Qt holds in this process.
 */
#include "platform/WindowSession.h"

#include "platform/X11Session.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace kopix {

namespace {

// A window system Kopix has no part of its own for (Wayland natively, the offscreen platform): what Qt
// alone gives. Nothing is known of other programs' windows, no key is taken on the whole desktop, and
// NumLock is not known.
class PlainSession : public WindowSession {
public:
    // Every ability is false, so callers can report the lack as soon as the user asks rather than
    // trying and failing.
    SessionAbilities abilities() override {
        return {.globalKey = false, .pasteIntoOtherWindows = false, .numLock = false};
    }
    std::optional<QMargins> normalFrameExtents(Qt::WindowFlags) override { return std::nullopt; }
    void askFrameExtents(Qt::WindowFlags) override {}
    void activate(QWidget* window) override { window->activateWindow(); }
    std::optional<bool> numLockOn() override { return std::nullopt; }
    void watchNumLock(std::function<void()>) override {}
    void readClipboard(QObject*, std::function<void(const ClipboardContent&)> done) override {
        done(qtClipboardContent());
    }
    void readClipboardText(QObject*, std::function<void(const std::optional<QString>&)> done) override {
        done(qtClipboardText(QClipboard::Clipboard));
    }
    void readPrimaryText(QObject*, std::function<void(const std::optional<QString>&)> done) override {
        done(qtClipboardText(QClipboard::Selection));
    }
    bool followActiveWindow() override { return false; }
    OtherWindow previousWindow() override { return {}; }
    // No other window is ever known here, so a paste always reports the window as gone,
    // synchronously.
    void pasteInto(OtherWindow, QKeyCombination, std::function<void(PasteOutcome)> done) override {
        done(PasteOutcome::WindowGone);
    }
    bool activateOtherWindow(OtherWindow) override { return false; }
    // Nothing is grabbed and pressed is never called; the answer is the probe's, so only the empty
    // key succeeds.
    bool grabGlobalKey(QKeyCombination key, std::function<void()>, std::function<void(bool, const QString&)>,
                       QString* reason) override {
        return probeGlobalKey(key, reason);
    }
    bool probeGlobalKey(QKeyCombination key, QString* reason) override {
        if (key == QKeyCombination())
            return true;
        if (reason)
            *reason = QCoreApplication::translate(
                "WindowSession", "このデスクトップでは、どのプログラムの前でも効くキーを登録できません。");
        return false;
    }
};

} // namespace

std::unique_ptr<WindowSession> makeWindowSession() {
    // Any other platform name, such as native Wayland or offscreen, gets the plain session.
    if (QGuiApplication::platformName() == u"xcb")
        return std::make_unique<X11Session>();
    return std::make_unique<PlainSession>();
}

ClipboardContent qtClipboardContent() {
    return clipboardContentOf(QGuiApplication::clipboard()->mimeData());
}

std::optional<QString> qtClipboardText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    // No mime data, or data without text, gives nothing rather than an empty string, so callers
    // can tell no text from empty text.
    return data && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
}

} // namespace kopix
