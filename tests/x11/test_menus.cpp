// The main menu with the real pointer and keyboard: a right click in the list, then its access keys.
#include "support/RealKopixFixture.h"

#include "mainwin/DocumentListView.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

// Drives the main window with real input sent through xdotool, so every click and key passes
// through the X server and the window manager rather than being posted as Qt events.
class RealMenus : public RealKopixFixture {
protected:
    void rightClickInTheList() {
        xdotool(QStringList{u"mousemove"_s} + at(window->LBox->viewport(), QPoint(60, 40)) +
                QStringList{u"click"_s, u"3"_s});
        // The click is delivered asynchronously, so the menu's visibility is polled; keys sent
        // before it shows would reach the list instead.
        ASSERT_TRUE(waitFor([this] { return window->menus().PupMenu->isVisible(); }));
    }
    // Presses each key name in order with xdotool; the caller waits for the effect of the last key
    // itself.
    void keys(const QStringList& names) {
        // A single key is followed by a wait for what it does.
        for (const QString& name : names) {
            xdotool({u"key"_s, name});
            if (names.size() > 1)
                pumpEvents(150); // a submenu opens before the next key
        }
    }
};

TEST_F(RealMenus, AccessKeysJumpToABookmarkAndReopenARecentFile) {
    // This second file is listed as a recent file, so that access key 1 can reopen it.
    const QString other = writeFile(u"other.txt"_s, "the other document\r\n");
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += (i == 5 || i == 40 ? "☆ mark " : "line ") + QByteArray::number(i) + "\r\n";
    // The settings put the window at 100,100, with FD set to the program directory and F0 set to
    // the other file; the assertion below checks that F0 is read back as entry 1 of the used-files
    // list.
    startFramed(text, "[fC]\r\nA_L=100\r\nA_T=100\r\n[FL]\r\nFD=" + programDir().toUtf8() +
                          "\r\nF0=" + other.toUtf8() + "\r\n");
    ASSERT_EQ(window->UsedFL().entry(1), other);

    rightClickInTheList();
    keys({u"j"_s, u"b"_s}); // ☆ 含む行にジャンプ(&J), then (&B): the second bookmark
    // The jump happens after the keystroke, so waitFor polls until the current row is 40.
    ASSERT_TRUE(waitFor([this] { return window->LBox->currentIndex().row() == 40; }));
    // Choosing an item in the submenu must close the whole popup, not only the submenu.
    EXPECT_FALSE(window->menus().PupMenu->isVisible());
    pumpEvents(100);
    // With 60 lines the list can scroll far enough to put row 40 at the top, which is read as the
    // row under point 0,0.
    EXPECT_EQ(window->LBox->indexAt(QPoint(0, 0)).row(), 40) << "60 lines: the list scrolls that far";

    rightClickInTheList();
    keys({u"r"_s, u"1"_s}); // 最近開いた文書(&R), then &1: the second recent file
    // The title names the reopened file and is printed if the wait fails.
    ASSERT_TRUE(waitFor([this] { return window->windowTitle() == u"other.txt - Kopix"_s; }))
        << window->windowTitle().toStdString();
    // The list must then hold that file's one line, with its CRLF stripped.
    EXPECT_EQ(rows(), QStringList{u"the other document"_s});
}

// The keyboard's ways to a control's menu, the menu key and Shift+F10, open it by the caret: the list's
// menu by its current row, the editor's by the cursor.
TEST_F(RealMenus, TheMenuKeyAndShiftF10OpenTheControlsMenuByTheCaret) {
    startFramed("first\r\nsecond\r\nthird\r\nfourth\r\n");
    // xdotool keys go to the focused window, so the main window is activated and the window
    // manager is waited for first.
    xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(windowId())});
    // Two Down presses are expected to leave the current row at index 2, whose rectangle is taken
    // next.
    keys({u"Down"_s, u"Down"_s});
    const QRect row = window->LBox->visualRect(window->LBox->model()->index(2, 0));
    // The menu is a top-level window placed in screen coordinates, so the row's centre is mapped
    // to global coordinates before comparing.
    const QPoint rowOnScreen = window->LBox->viewport()->mapToGlobal(row.center());
    for (const QString& key : {u"Menu"_s, u"shift+F10"_s}) {
        keys({key});
        ASSERT_TRUE(waitFor([this] { return window->menus().PupMenu->isVisible(); })) << key.toStdString();
        // Allows up to two row heights of distance: with 20-pixel rows, a menu top up to 39 pixels
        // from the row centre passes.
        EXPECT_LT(std::abs(window->menus().PupMenu->geometry().top() - rowOnScreen.y()), row.height() * 2)
            << key.toStdString() << ": opened away from the current row";
        keys({u"Escape"_s});
        ASSERT_TRUE(waitFor([this] { return !window->menus().PupMenu->isVisible(); }));
        EXPECT_TRUE(window->isVisible()) << "Esc closed the menu, not the window";
    }
    // On the note tab the same two keys must open PupMemo instead; the pause lets the tab change
    // take effect before any key is sent.
    window->PageControl1->setCurrentWidget(window->TabNote);
    pumpEvents(200);
    for (const QString& key : {u"Menu"_s, u"shift+F10"_s}) {
        keys({key});
        ASSERT_TRUE(waitFor([this] { return window->menus().PupMemo->isVisible(); })) << key.toStdString();
        keys({u"Escape"_s});
        ASSERT_TRUE(waitFor([this] { return !window->menus().PupMemo->isVisible(); }));
    }
}

} // namespace

namespace {

// The window's place and size as the X server has them, frame included.
QRect onScreen(unsigned long window) {
    // The -frame option makes xwininfo report the rectangle including the window manager's border.
    const QString info = runTool(u"xwininfo"_s, {u"-frame"_s, u"-id"_s, QString::number(window)});
    const auto value = [&info](const QString& label) {
        // Each value is the text after its label up to the end of that line, read as an integer,
        // so "Width: 640" gives 640; a missing label gives -1.
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return QRect(value(u"Absolute upper-left X:"_s), value(u"Absolute upper-left Y:"_s), value(u"Width:"_s),
                 value(u"Height:"_s));
}

// The first F2 shrinks the window to its minimum size at the same top-left corner; the second
// restores the exact rectangle the X server had before.
TEST_F(RealMenus, F2ShrinksTheRealWindowAndRestoresItInPlace) {
    startFramed("a\r\nb\r\n");
    pumpEvents(200);
    const QRect before = onScreen(windowId());
    ASSERT_GT(before.width(), 200) << "the window's own size";
    xdotool({u"key"_s, u"F2"_s});
    // The size is polled through xwininfo because Qt's geometry can change before the window
    // manager applies it.
    ASSERT_TRUE(waitFor([&] { return onScreen(windowId()).width() < before.width(); }));
    pumpEvents(200);
    const QRect shrunk = onScreen(windowId());
    EXPECT_EQ(QSize(window->width(), window->height()), window->minimumSize());
    EXPECT_EQ(shrunk.topLeft(), before.topLeft());
    xdotool({u"key"_s, u"F2"_s});
    ASSERT_TRUE(waitFor([&] { return onScreen(windowId()).width() == before.width(); }));
    pumpEvents(200);
    EXPECT_EQ(onScreen(windowId()), before) << "the same size at the same place";
}

TEST_F(RealMenus, TheRecentFilesButtonShowsOnlyTheGreyedNoneWithoutRecentFiles) {
    // Only TI=0 under [LB] and no recent-file entries, so the recent-files menu has nothing to
    // list.
    writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
    start(); // no document, no sample: the placeholder
    // The window must be active before the right click reaches its button.
    ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    xdotool(QStringList{u"mousemove"_s} + at(window->menus().BtnRireki, QPoint(10, 10)) +
            QStringList{u"click"_s, u"3"_s});
    ASSERT_TRUE(waitFor([this] { return window->menus().PupFiles->isVisible(); }));
    QStringList shown;
    // Only visible items are collected, with disabled ones marked " (greyed)", so hidden
    // recent-file slots do not count.
    for (const QAction* item : window->menus().PupFiles->actions())
        if (item->isVisible())
            shown.append(item->text() + (item->isEnabled() ? u""_s : u" (greyed)"_s));
    EXPECT_EQ(shown, QStringList{u"（なし） (greyed)"_s});
    // Hides the popup so it is not left open when the fixture tears down.
    window->menus().PupFiles->hide();
}

} // namespace
