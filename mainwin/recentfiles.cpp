/*
 * Keeps the recent-files menu in step with the list in m_usedFL. The constructor takes one action
 * per slot, and ActFNasi, from the window by object name. It connects each slot to open its entry
 * through the given callback, and redraws the menu whenever the list reports a change.
 */
#include "mainwin/RecentFilesMenu.h"

#include "core/PathBytes.h"
#include "core/TextFitting.h"

#include <QAction>
#include <QFontMetrics>
#include <QWidget>

namespace kopix {

RecentFilesMenu::RecentFilesMenu(QWidget& window, std::function<void(const QString& path)> open)
    : QObject(&window), m_window(window), m_open(std::move(open)) {
    for (int i = 0; i < RecentFiles::Size; ++i) {
        // The window must already hold an action named ActF0, ActF1 and so on for each of the
        // RecentFiles::Size slots.
        QAction* slot = window.findChild<QAction*>(QStringLiteral("ActF%1").arg(i));
        MRUL[size_t(i)] = slot;
        connect(slot, &QAction::triggered, this, [this, i] { ActF0Execute(i); });
    }
    ActFNasi = window.findChild<QAction*>(QStringLiteral("ActFNasi"));
    ActFNasi->setEnabled(false);
    m_usedFL.fillWithoutNotice({});
    m_usedFL.setOnChanged([this] { OnUsedFLChange(); });
    OnUsedFLChange();
}

void RecentFilesMenu::documentOpened(const QString& path, int found) {
    // When the list's own call returns false the menu is rebuilt here all the same, which brings
    // back slots that hideEntries hid.
    if (!m_usedFL.documentOpened(path, found))
        OnUsedFLChange();
}

void RecentFilesMenu::hideEntries() {
    for (QAction* slot : MRUL)
        slot->setVisible(false);
    ActFNasi->setVisible(true);
}

void RecentFilesMenu::OnUsedFLChange() {
    // "（なし）" stands in when there is no entry.
    const QFontMetrics metrics(m_window.font());
    const TextWidth width = [&metrics](QStringView text) {
        return metrics.horizontalAdvance(text.toString());
    };
    for (int i = 0; i < RecentFiles::Size; ++i) {
        QAction* slot = MRUL[size_t(i)];
        const QString entry = m_usedFL.entry(i);
        if (entry.isEmpty()) {
            slot->setVisible(false);
            continue;
        }
        // The slot's digit is its access key; an "&" of the path shows as itself.
        slot->setText(u'&' + QString::number(i) + u' ' +
                      menuItemText(ShortenPath(pathForDisplay(entry), width, 240)));
        slot->setVisible(true);
    }
    // "（なし）" shows exactly when slot 0 is hidden.
    ActFNasi->setVisible(!MRUL[0]->isVisible());
}

void RecentFilesMenu::ActF0Execute(int slot) {
    if (const QString path = m_usedFL.entry(slot); !path.isEmpty())
        m_open(path);
}

} // namespace kopix
