#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

namespace kopix {

class Platform;
struct WindowRect;

// Where the main window stands: the work area it is kept in (fixed at start-up), the frame the desktop
// puts around it, the shrunk state with the size it comes back to, and the rectangle written at exit.
// Every size here is an outer one, frame included, as the settings file holds them.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(Platform& platform, QWidget& window, QObject* parent = nullptr);

    // Asks the desktop for the frame it will put around the window, before the window is first shown.
    QMargins askFrame();
    // Takes the place the settings file holds, pulled into the work area of the nearest screen: a
    // hand-edited position may lie anywhere in the 32-bit range.
    void placeAtStart(const WindowRect& wanted);
    // Pulls the window, frame included, into the work area.
    void FitToWorkArea();
    // The work area of the screen nearest the window, fixed at start-up.
    QRect workArea() const { return rcTV; }

    // The window's frame: the native window's once it is framed, else what the desktop said ahead.
    QMargins frameMargins() const;
    // The outer rectangle as it is now, also before the window manager framed the window.
    QRect outerRectNow() const;
    // Gives the window an outer rectangle (frame included).
    void placeOuterRect(const QRect& outer);
    // A window's rectangle with its frame, in screen coordinates.
    static QRect outerRect(const QWidget* w);
    // Where a box over the window is centred: the framed window, or before it is framed the restored
    // outer rectangle (the position and the frame the window manager said it would put around it).
    QRect rectForBoxes() const;

    // Shrinks the window to its smallest size, or gives it back the size it had; it keeps its place.
    void ActShukuGenExecute();
    bool isShrunk() const { return m_shrunk; }

    // The close was accepted: the rectangle is taken now, while the window still has its frame.
    void noteClose();
    // The rectangle to write at exit: the normal one, with the size to come back to while shrunk.
    QRect rectToStore() const;

Q_SIGNALS:
    void shrunkChanged(bool shrunk);

private:
    Platform& m_platform;
    QWidget& m_window;
    QRect rcTV;
    QMargins m_frame; // the frame the desktop said it would put around the window
    bool m_shrunk = false;
    int FukugenWidth = 0;
    int FukugenHeight = 0;
    std::optional<QRect> m_rectAtClose;
};

} // namespace kopix
