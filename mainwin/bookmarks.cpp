/*
 * Builds the bookmark menu from the window's actions named ActSI0, ActSI1 and so on, plus
 * ActSINasi, which stands in when the menu has nothing to show. ScanBookmarks fills the slots from
 * a document's lines, and hideBookmarks empties the menu. Choosing a slot scrolls the list to the
 * line stored in that action.
 */
#include "mainwin/BookmarkMenu.h"

#include "core/Bookmarks.h"
#include "mainwin/DocumentListView.h"

#include <QAction>
#include <QFontMetrics>
#include <QItemSelectionModel>

namespace kopix {

BookmarkMenu::BookmarkMenu(QWidget& window, DocumentListView& list) : QObject(&window), m_list(list) {
    static_assert(MaxBookmarks == 26);
    for (size_t i = 0; i < SIL.size(); ++i) {
        QAction* slot = window.findChild<QAction*>(QStringLiteral("ActSI%1").arg(i));
        SIL[i] = slot;
        // Each action passes itself to the one handler, which reads its line from the action's
        // data.
        connect(slot, &QAction::triggered, this, [this, slot] { ActSI0Execute(slot); });
    }
    ActSINasi = window.findChild<QAction*>(QStringLiteral("ActSINasi"));
    ActSINasi->setEnabled(false);
}

void BookmarkMenu::ScanBookmarks(const LineStore& lines) {
    const QFontMetrics metrics(m_list.font());
    // Caption widths are measured in the list's font.
    const TextWidth width = [&metrics](QStringView text) {
        return metrics.horizontalAdvance(text.toString());
    };
    const std::vector<qsizetype> found = bookmarkLines(lines, int(SIL.size()));
    for (size_t slot = 0; slot < SIL.size(); ++slot) {
        QAction* action = SIL[slot];
        if (slot < found.size()) {
            const qsizetype line = found[slot];
            action->setText(bookmarkCaption(int(slot), lines.line(line), width, 240));
            action->setData(line); // the bookmark's line number
        }
        // With 3 bookmarks found, slots 0 to 2 show and the rest are hidden, keeping their old
        // text and data unseen.
        action->setVisible(slot < found.size());
    }
    ActSINasi->setVisible(found.empty());
}

void BookmarkMenu::hideBookmarks() {
    for (QAction* slot : SIL)
        slot->setVisible(false);
    ActSINasi->setVisible(true);
}

void BookmarkMenu::ActSI0Execute(QAction* sender) {
    const int line = sender->data().toInt();
    const QAbstractItemModel* model = m_list.model();
    // A line stored before the document got shorter no longer exists and is ignored.
    if (!model || line < 0 || line >= model->rowCount())
        return;
    // Selection and copy state stay.
    m_list.setTopRow(line);
    // NoUpdate moves the current row without changing the selection.
    m_list.selectionModel()->setCurrentIndex(model->index(line, 0), QItemSelectionModel::NoUpdate);
}

} // namespace kopix
