#pragma once

#include <QObject>

#include <array>

class QAction;
class QWidget;

namespace kopix {

class DocumentListView;
class LineStore;

// The bookmarks: every line holding "☆", up to 26 of them lettered A to Z, as the jump commands ActSI0 to
// ActSI25, and ActSINasi standing in while there is none.
class BookmarkMenu : public QObject {
    Q_OBJECT
public:
    // The commands are found by name among the window's; a jump scrolls the list.
    BookmarkMenu(QWidget& window, DocumentListView& list);

    // Fills the commands from the lines just loaded; captions are measured in the list's font, as the
    // lines are drawn.
    void ScanBookmarks(const LineStore& lines);
    // Nothing is on display: only ActSINasi shows.
    void hideBookmarks();
    // A bookmark chosen: its line at the top as far as the list scrolls, the caret on it.
    void ActSI0Execute(QAction* sender);

private:
    DocumentListView& m_list;
    std::array<QAction*, 26> SIL{};
    QAction* ActSINasi = nullptr;
};

} // namespace kopix
