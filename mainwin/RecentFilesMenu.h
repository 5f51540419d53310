#pragma once

#include "core/RecentFiles.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QWidget;

namespace kopix {

// The recent files as the ten commands ActF0 to ActF9, the first of them the document on display, and
// ActFNasi standing in while there is none. Choosing one opens its document.
class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // The commands are found by name among the window's; captions are measured in the window's font.
    // open is handed the path of a chosen entry.
    RecentFilesMenu(QWidget& window, std::function<void(const QString& path)> open);

    const RecentFiles& UsedFL() const { return m_usedFL; }
    QString entry(int index) const { return m_usedFL.entry(index); }
    int indexOf(const QString& path) const { return m_usedFL.indexOf(path); }

    // The list the settings file held, taken at start-up without showing anything yet.
    void fillWithoutNotice(const QStringList& entries) { m_usedFL.fillWithoutNotice(entries); }
    // A document was read: it goes first (found is indexOf(path) taken before the file was read). The
    // commands show the list again in any case, since the placeholder may have hidden them.
    void documentOpened(const QString& path, int found);
    // The file of an entry does not exist: the entry goes.
    void documentMissing(int found) { m_usedFL.documentMissing(found); }
    // Nothing is on display: only ActFNasi shows.
    void hideEntries();

    // The commands follow the list: each filled slot shows its path, shortened to fit the menu.
    void OnUsedFLChange();
    // A recent-files slot (0 to 9) chosen.
    void ActF0Execute(int slot);

private:
    const QWidget& m_window;
    std::function<void(const QString&)> m_open;
    RecentFiles m_usedFL;
    std::array<QAction*, RecentFiles::Size> MRUL{};
    QAction* ActFNasi = nullptr;
};

} // namespace kopix
