#include "mainwin/WindowPlacement.h"

#include "core/WindowGeometry.h"
#include "platform/Platform.h"

#include <QWidget>
#include <QWindow>

namespace kopix {

WindowPlacement::WindowPlacement(Platform& platform, QWidget& window, QObject* parent)
    : QObject(parent), m_platform(platform), m_window(window) {}

QMargins WindowPlacement::askFrame() {
    m_frame = m_platform.frameExtents(&m_window);
    return m_frame;
}

void WindowPlacement::placeAtStart(const WindowRect& wanted) {
    rcTV = m_platform.workAreaNear(wanted.bounded());
    placeOuterRect(fitToWorkArea(wanted, rcTV));
}

void WindowPlacement::FitToWorkArea() {
    const QRect outer = outerRectNow();
    const QRect fitted = fitToWorkArea(outer, rcTV);
    if (fitted != outer)
        placeOuterRect(fitted);
}

QMargins WindowPlacement::frameMargins() const {
    // Once the window is framed the native window knows its frame; before, the window manager's answer
    // to the question asked at start-up.
    if (const QWindow* handle = m_window.windowHandle();
        handle && m_window.isVisible() && !handle->frameMargins().isNull())
        return handle->frameMargins();
    return m_frame;
}

QRect WindowPlacement::outerRectNow() const {
    // A top-level's position is its frame's, also while Qt does not know the frame yet.
    return QRect(m_window.pos(), m_window.size().grownBy(frameMargins()));
}

void WindowPlacement::placeOuterRect(const QRect& outer) {
    const QSize client = outer.size().shrunkBy(frameMargins());
    if (client != m_window.size())
        m_window.resize(client);
    m_window.move(outer.topLeft());
}

QRect WindowPlacement::outerRect(const QWidget* w) {
    // The native window knows its frame as soon as the window manager has framed it; QWidget's own
    // frame geometry can lag behind that.
    if (const QWindow* handle = w->windowHandle(); handle && w->isVisible())
        return handle->frameGeometry();
    return w->frameGeometry();
}

QRect WindowPlacement::rectForBoxes() const {
    const QWindow* handle = m_window.windowHandle();
    const bool framed = handle && m_window.isVisible() && !handle->frameMargins().isNull();
    return framed ? outerRect(&m_window) : outerRectNow();
}

void WindowPlacement::ActShukuGenExecute() {
    m_shrunk = !m_shrunk;
    // Sizes are the window's outer ones; it keeps its place and is not fitted into the work area.
    const QSize size = m_window.size();
    const QSize frame = size.grownBy(frameMargins()) - size;
    const QPoint place = m_window.pos();
    if (m_shrunk) {
        FukugenWidth = size.width() + frame.width();
        FukugenHeight = size.height() + frame.height();
        m_window.resize(m_window.minimumSize());
    } else {
        m_window.resize(QSize(FukugenWidth, FukugenHeight) - frame);
    }
    m_window.move(place);
    Q_EMIT shrunkChanged(m_shrunk);
}

void WindowPlacement::noteClose() {
    m_rectAtClose = m_platform.normalRectangle(&m_window);
}

QRect WindowPlacement::rectToStore() const {
    QRect stored = m_rectAtClose ? *m_rectAtClose : m_platform.normalRectangle(&m_window);
    if (m_shrunk)
        stored.setSize(QSize(FukugenWidth, FukugenHeight));
    return stored;
}

} // namespace kopix
