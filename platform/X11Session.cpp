#include "platform/X11Session.h"

#include "platform/X11Activation.h"
#include "platform/X11ActiveWindow.h"
#include "platform/X11Clipboard.h"
#include "platform/X11Connection.h"
#include "platform/X11FrameExtents.h"
#include "platform/X11GlobalKey.h"
#include "platform/X11NumLock.h"

#include <QGuiApplication>
#include <QWidget>

namespace kopix {

X11Session::X11Session() = default;

X11Session::~X11Session() = default;

void X11Session::askFrameExtents(Qt::WindowFlags flags) {
    m_frameQuestion = FrameQuestion{flags, askAboutStandIn(flags)};
}

std::unique_ptr<QWidget> X11Session::askAboutStandIn(Qt::WindowFlags flags) {
    const std::optional<X11Connection> x11 = applicationX11Connection();
    if (!x11)
        return nullptr;
    // The window manager is asked about a stand-in with the same flags, so the same type and decorations
    // (and in the normal state): making the window's own X window this early would turn its later moves
    // into moves of the client area rather than of the frame.
    auto standIn = std::make_unique<QWidget>(nullptr, flags);
    if (!kopix::askFrameExtents(x11->display, static_cast<unsigned long>(standIn->winId())))
        return nullptr;
    return standIn;
}

std::optional<QMargins> X11Session::normalFrameExtents(Qt::WindowFlags flags) {
    // A question asked ahead for these flags has its answer waiting, usually.
    std::unique_ptr<QWidget> standIn;
    if (m_frameQuestion && m_frameQuestion->flags == flags)
        standIn = std::move(m_frameQuestion->standIn);
    else
        standIn = askAboutStandIn(flags);
    m_frameQuestion.reset();
    if (!standIn)
        return std::nullopt;
    return awaitFrameExtents(applicationX11Connection()->display,
                             static_cast<unsigned long>(standIn->winId()), 300);
}

void X11Session::activate(QWidget* window) {
    // With the time of the user's last action (the global key's press while it is handled), which the
    // window manager wants before it lets a window take the focus.
    const std::optional<X11Connection> x11 = applicationX11Connection();
    if (x11 && window->windowHandle())
        requestActivationByUser(x11->display, static_cast<unsigned long>(window->winId()), m_globalKeyTime);
    else
        window->activateWindow();
}

X11NumLock& X11Session::numLock() {
    if (!m_numLock)
        m_numLock = std::make_unique<X11NumLock>();
    return *m_numLock;
}

std::optional<bool> X11Session::numLockOn() {
    return numLock().isOn();
}

void X11Session::watchNumLock(std::function<void()> onChange) {
    numLock().watch(std::move(onChange));
}

void X11Session::readClipboard(QObject* context, std::function<void(const ClipboardContent&)> done) {
    if (!m_clipboardReader)
        m_clipboardReader =
            std::make_unique<X11ClipboardReader>(X11ClipboardReader::applicationDisplayName());
    // Our own copies are at hand in this process. Should no connection of our own be possible, Qt's read
    // (which waits for the owner) is all there is.
    if (!m_clipboardReader->isConnected() || QGuiApplication::clipboard()->ownsClipboard()) {
        m_clipboardReader->cancel(); // a slower read still running is out of date now
        done(qtClipboardContent());
        return;
    }
    m_clipboardReader->read(context, std::move(done));
}

void X11Session::readWholeText(QClipboard::Mode mode, QObject* context,
                               std::function<void(const std::optional<QString>&)> done) {
    // This program's own text is taken from Qt at once; another program's through a reader of its own,
    // which never waits for an owner that does not answer.
    const bool primary = mode == QClipboard::Selection;
    std::unique_ptr<X11ClipboardReader>& reader = primary ? m_primaryReader : m_pasteReader;
    if (!reader)
        reader = std::make_unique<X11ClipboardReader>(
            X11ClipboardReader::applicationDisplayName(), X11ClipboardReader::Extent::WholeText,
            primary ? X11ClipboardReader::Selection::Primary : X11ClipboardReader::Selection::Clipboard);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool own = primary ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (!reader->isConnected() || own) {
        reader->cancel();
        done(qtClipboardText(mode));
        return;
    }
    reader->read(context, [done = std::move(done)](const ClipboardContent& content) {
        done(content.kind == ClipboardContent::Kind::Text ? std::optional<QString>(content.text)
                                                          : std::nullopt);
    });
}

void X11Session::readClipboardText(QObject* context,
                                   std::function<void(const std::optional<QString>&)> done) {
    readWholeText(QClipboard::Clipboard, context, std::move(done));
}

void X11Session::readPrimaryText(QObject* context, std::function<void(const std::optional<QString>&)> done) {
    readWholeText(QClipboard::Selection, context, std::move(done));
}

X11ActiveWindow& X11Session::activeWindow() {
    if (!m_activeWindow)
        m_activeWindow = std::make_unique<X11ActiveWindow>();
    return *m_activeWindow;
}

bool X11Session::followActiveWindow() {
    return activeWindow().start();
}

OtherWindow X11Session::previousWindow() {
    return OtherWindow(activeWindow().previous());
}

void X11Session::pasteInto(OtherWindow window, QKeyCombination key, std::function<void(PasteOutcome)> done) {
    // Shift+Insert pastes the primary selection in xterm and other X programs, not the clipboard: for the
    // paste it holds the text just copied too, rather than whatever was last selected (the find box's text).
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (key == QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert) && clipboard->supportsSelection() &&
        clipboard->ownsClipboard())
        clipboard->setText(clipboard->text(QClipboard::Clipboard), QClipboard::Selection);
    activeWindow().pasteInto(window.native(), key, std::move(done));
}

bool X11Session::activateOtherWindow(OtherWindow window) {
    return activeWindow().activate(window.native());
}

X11GlobalKey& X11Session::globalKey() {
    if (!m_globalKey)
        m_globalKey = std::make_unique<X11GlobalKey>();
    return *m_globalKey;
}

bool X11Session::grabGlobalKey(QKeyCombination key, std::function<void()> pressed,
                               std::function<void(bool taken, const QString& problem)> changed,
                               QString* reason) {
    // The key reaches Kopix on a connection of its own, not through Qt: its time is what the window
    // manager is shown when Kopix asks for a window to come forward.
    return globalKey().grab(
        key,
        [this, pressed = std::move(pressed)](quint32 time) {
            activeWindow().noteUserTime(time);
            m_globalKeyTime = time;
            pressed();
            m_globalKeyTime = 0;
        },
        std::move(changed), reason);
}

bool X11Session::probeGlobalKey(QKeyCombination key, QString* reason) {
    return globalKey().probe(key, reason);
}

} // namespace kopix
