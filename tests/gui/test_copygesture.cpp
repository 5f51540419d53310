// The copy gesture offscreen: the state machine, the strips' conditions, the keys and select-all.
#include "support/KopixFixture.h"

#include "mainwin/Colors.h"
#include "mainwin/DocumentListView.h"

#include "mainwin/CorrectionEditor.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

// Each test starts on a six-row document (A, B, C, an empty row, émile, D) with an active window
// and "before" on the clipboard, so a test can tell whether anything was copied.
class CopyGesture : public KopixFixture {
protected:
    void SetUp() override {
        KopixFixture::SetUp();
        writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
        start(writeFile(u"doc.txt"_s, "A\r\nB\r\nC\r\n\r\némile\r\nD\r\n"));
        activate();
        QGuiApplication::clipboard()->setText(u"before"_s);
    }
    void activate() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The centre is in viewport coordinates, because visualRect uses them, and each click is sent
    // to the viewport at this point.
    QPoint rowCentre(int row) const {
        return window->LBox->visualRect(window->LBox->model()->index(row, 0)).center();
    }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(window->LBox->viewport(), button, modifiers, rowCentre(row));
    }
    // Sends one move event straight to the strip at local (8, 20), the event that triggers the
    // copy; held buttons go in the buttons field, while the button causing the event stays
    // NoButton, as it does for any move.
    void moveOverStrip(QFrame* strip, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       Qt::MouseButtons buttons = Qt::NoButton) {
        const QPointF local(8, 20);
        QMouseEvent move(QEvent::MouseMove, local, strip->mapToGlobal(local), Qt::NoButton, buttons,
                         modifiers);
        QApplication::sendEvent(strip, &move);
    }
    // Presses are sent straight to the list, so the typed text can be set freely; no release
    // follows.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window->LBox, &press);
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    // Sorted, so the comparisons do not depend on the order in which the selection model lists its
    // indexes.
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : window->LBox->selectionModel()->selectedIndexes())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// A click arms (SelN, aqua strips), a shift-click extends the selection to rows 0–1, and a plain
// move over a strip copies "A\r\nB\r\n", each row ending in CRLF; the state becomes SelC and the
// strips turn navy.
TEST_F(CopyGesture, ClickShiftClickAndSlideCopiesTwoRowsWithLineEnds) {
    click(0);
    EXPECT_EQ(window->copyState(), TSTS::SelN);
    EXPECT_EQ(strip(window->Pnl1), aqua);
    EXPECT_EQ(strip(window->Pnl2), aqua);
    click(1, Qt::ShiftModifier);
    moveOverStrip(window->Pnl2);
    EXPECT_EQ(clipboard(), u"A\r\nB\r\n"_s);
    EXPECT_EQ(window->copyState(), TSTS::SelC);
    EXPECT_EQ(strip(window->Pnl1), navy);
    EXPECT_EQ(strip(window->Pnl2), navy);
}

// A single row is copied as "C", with no line end. The second move finds the state already SelC,
// so another program's text on the clipboard is left alone.
TEST_F(CopyGesture, EachArmedSelectionIsCopiedOnce) {
    click(2);
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"C"_s);
    QGuiApplication::clipboard()->setText(u"from another program"_s);
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"from another program"_s);
}

// Each held modifier or button on its own leaves the state at SelN; so does a move while another
// window is active. After reactivation, a plain move copies row 0, "A".
TEST_F(CopyGesture, HeldKeysButtonsOrAnInactiveWindowCopyNothingUntilAPlainMove) {
    click(0);
    struct Blocked {
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
    } blocked[] = {{Qt::ShiftModifier, Qt::NoButton}, {Qt::ControlModifier, Qt::NoButton},
                   {Qt::AltModifier, Qt::NoButton},   {Qt::NoModifier, Qt::LeftButton},
                   {Qt::NoModifier, Qt::RightButton}, {Qt::NoModifier, Qt::MiddleButton}};
    for (const Blocked& b : blocked) {
        moveOverStrip(window->Pnl1, b.modifiers, b.buttons);
        EXPECT_EQ(window->copyState(), TSTS::SelN) << int(b.modifiers) << " " << int(b.buttons);
    }
    // A second top-level window takes the activation away from the Kopix window.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(window->copyState(), TSTS::SelN) << "another window is active";
    EXPECT_EQ(clipboard(), u"before"_s);
    activate();
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"A"_s);
}

// The transitions: from each state, what each trigger leads to.
enum class Trigger {
    // Left click on row 3.
    PressRow,
    // Left click in the empty space below the last row.
    PressBelowRows,
    RightPressRow,
    CursorKey,
    SelectAll,
    Strip,
    Enter,
    // The copy action, triggered directly, with no key.
    CopyCommand,
    // Reopens entry 0 of the used-files list.
    Reload
};

// One row of the table: its name becomes the test's name, the state to start from, the trigger,
// and the state it must lead to.
struct Transition {
    const char* name;
    TSTS from;
    Trigger trigger;
    TSTS to;
};

class Transitions : public CopyGesture, public ::testing::WithParamInterface<Transition> {
protected:
    // Sel0 is the state SetUp leaves, so nothing is done for it; SelN is reached by clicking row
    // 1, and SelC by also sliding over Pnl1, which copies.
    void reach(TSTS state) {
        if (state == TSTS::Sel0)
            return;
        click(1);
        if (state == TSTS::SelC)
            moveOverStrip(window->Pnl1);
    }
    void fire(Trigger trigger) {
        switch (trigger) {
        case Trigger::PressRow:
            click(3);
            break;
        case Trigger::PressBelowRows:
            // Two pixels above the viewport's bottom: six short rows leave that area empty, so no
            // index lies there.
            QTest::mouseClick(window->LBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(20, window->LBox->viewport()->height() - 2));
            break;
        case Trigger::RightPressRow:
            QTest::mousePress(window->LBox->viewport(), Qt::RightButton, Qt::NoModifier, rowCentre(3));
            QTest::mouseRelease(window->LBox->viewport(), Qt::RightButton, Qt::NoModifier, rowCentre(3));
            break;
        case Trigger::CursorKey:
            key(Qt::Key_Down);
            break;
        case Trigger::SelectAll:
            window->findChild<QAction*>(u"ActSelAll"_s)->trigger();
            break;
        case Trigger::Strip:
            moveOverStrip(window->Pnl2);
            break;
        case Trigger::Enter:
            // Return carries "\r" as its text, as a real keyboard would.
            key(Qt::Key_Return, Qt::NoModifier, u"\r"_s);
            break;
        case Trigger::CopyCommand:
            window->findChild<QAction*>(u"EditCopy1"_s)->trigger();
            break;
        case Trigger::Reload:
            window->OpenDocument(window->UsedFL().entry(0));
            break;
        }
    }
};

TEST_P(Transitions, FollowTheTable) {
    const Transition& t = GetParam();
    // The document holds few rows, so the last part of the list is empty space.
    reach(t.from);
    ASSERT_EQ(window->copyState(), t.from);
    // The marker is set after reaching the start state, so only the trigger's own copy can replace
    // it.
    QGuiApplication::clipboard()->setText(u"marker"_s);
    fire(t.trigger);
    EXPECT_EQ(window->copyState(), t.to);
    // Only entering SelC from another state copies: seln_strip and sel0_enter copy, while
    // selc_enter and selc_strip do not, since the state is already SelC.
    const bool copied = t.to == TSTS::SelC && t.from != TSTS::SelC;
    EXPECT_EQ(clipboard() != u"marker"_s, copied) << "entering SelC, and only that, writes the clipboard";
}

// Any pair missing from the table is not checked; the lambda turns each row's name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(Transition{"sel0_press", TSTS::Sel0, Trigger::PressRow, TSTS::SelN},
                      Transition{"selc_press", TSTS::SelC, Trigger::PressRow, TSTS::SelN},
                      Transition{"sel0_press_below_rows", TSTS::Sel0, Trigger::PressBelowRows, TSTS::Sel0},
                      Transition{"selc_press_below_rows", TSTS::SelC, Trigger::PressBelowRows, TSTS::SelC},
                      Transition{"sel0_right_press", TSTS::Sel0, Trigger::RightPressRow, TSTS::Sel0},
                      Transition{"selc_right_press", TSTS::SelC, Trigger::RightPressRow, TSTS::SelC},
                      Transition{"sel0_cursor", TSTS::Sel0, Trigger::CursorKey, TSTS::SelN},
                      Transition{"seln_cursor", TSTS::SelN, Trigger::CursorKey, TSTS::SelN},
                      Transition{"selc_cursor", TSTS::SelC, Trigger::CursorKey, TSTS::SelN},
                      Transition{"sel0_select_all", TSTS::Sel0, Trigger::SelectAll, TSTS::SelN},
                      Transition{"selc_select_all", TSTS::SelC, Trigger::SelectAll, TSTS::SelN},
                      Transition{"sel0_strip", TSTS::Sel0, Trigger::Strip, TSTS::Sel0},
                      Transition{"seln_strip", TSTS::SelN, Trigger::Strip, TSTS::SelC},
                      Transition{"selc_strip", TSTS::SelC, Trigger::Strip, TSTS::SelC},
                      Transition{"sel0_enter", TSTS::Sel0, Trigger::Enter, TSTS::SelC},
                      Transition{"seln_enter", TSTS::SelN, Trigger::Enter, TSTS::SelC},
                      Transition{"selc_enter", TSTS::SelC, Trigger::Enter, TSTS::SelC},
                      Transition{"sel0_copy", TSTS::Sel0, Trigger::CopyCommand, TSTS::Sel0},
                      Transition{"seln_copy", TSTS::SelN, Trigger::CopyCommand, TSTS::SelC},
                      Transition{"selc_copy", TSTS::SelC, Trigger::CopyCommand, TSTS::SelC},
                      Transition{"seln_reload", TSTS::SelN, Trigger::Reload, TSTS::Sel0},
                      Transition{"selc_reload", TSTS::SelC, Trigger::Reload, TSTS::Sel0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each key is pressed on a freshly reopened document and must arm; Down is also tried with Ctrl,
// then with Shift, to show a held modifier does not stop the arming.
TEST_F(CopyGesture, EveryNavigationKeyArmsWhateverModifierIsHeld) {
    for (int k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up,
                  Qt::Key_Right, Qt::Key_Down}) {
        window->OpenDocument(window->UsedFL().entry(0));
        key(k, k == Qt::Key_Down ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(window->copyState(), TSTS::SelN) << k;
    }
    window->OpenDocument(window->UsedFL().entry(0));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(window->copyState(), TSTS::SelN);
}

// Only a left press on a row changes the selection, so it never disagrees with the strips' colour.
TEST_F(CopyGesture, OnlyTheLeftButtonOnARowChangesTheSelection) {
    click(0);
    moveOverStrip(window->Pnl1);
    ASSERT_TRUE(stripsAre(navy));
    const QPoint belowRows(20, window->LBox->viewport()->height() - 2);
    ASSERT_FALSE(window->LBox->indexAt(belowRows).isValid());

    // The right press leaves the selection at row 0 and the strips navy; the popup it opened is
    // hidden by hand before the next events.
    click(3, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selectedRows(), QList<int>{0}) << "a right press opens the menu, nothing more";
    EXPECT_TRUE(stripsAre(navy));
    window->menus().PupMenu->hide();

    // A left click below the rows neither selects nor changes the state, which stays SelC.
    QTest::mouseClick(window->LBox->viewport(), Qt::LeftButton, Qt::NoModifier, belowRows);
    EXPECT_EQ(selectedRows(), QList<int>{0}) << "below the last row is no row";
    EXPECT_EQ(window->copyState(), TSTS::SelC);

    // A drag that starts below the last row selects nothing on its way up.
    QTest::mousePress(window->LBox->viewport(), Qt::LeftButton, Qt::NoModifier, belowRows);
    QMouseEvent drag(QEvent::MouseMove, QPointF(rowCentre(1)),
                     window->LBox->viewport()->mapToGlobal(rowCentre(1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->LBox->viewport(), &drag);
    QTest::mouseRelease(window->LBox->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    EXPECT_EQ(selectedRows(), QList<int>{0});

    // A right press on the row that is already selected does not arm it again, so the next slide
    // leaves "kept" on the clipboard.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    click(0, Qt::NoModifier, Qt::RightButton);
    window->menus().PupMenu->hide();
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"kept"_s) << "nothing was armed, so nothing is copied";

    // The middle button selects nothing, so it arms nothing either, and opens no link: the text another
    // program put on the clipboard stays there.
    QSignalSpy doubleClicks(window->LBox, &DocumentListView::listDoubleClicked);
    // Middle single and double clicks on row 3 must leave the selection, the state, the clipboard
    // and the double-click signal all unchanged.
    QTest::mouseClick(window->LBox->viewport(), Qt::MiddleButton, Qt::NoModifier, rowCentre(3));
    QTest::mouseDClick(window->LBox->viewport(), Qt::MiddleButton, Qt::NoModifier, rowCentre(3));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(window->copyState(), TSTS::SelC);
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"kept"_s);
    EXPECT_EQ(doubleClicks.count(), 0);
    QTest::mouseDClick(window->LBox->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(3));
    EXPECT_EQ(doubleClicks.count(), 1) << "the left button's double-click is the one that opens links";
}

// Right moves like Down and Left like Up: 2 → 3, then 3 → 2 → 1; Shift+Right extends the selection
// from row 1 to {1, 2}.
TEST_F(CopyGesture, LeftAndRightMoveTheSelectionLikeUpAndDown) {
    click(2);
    key(Qt::Key_Right);
    EXPECT_EQ(selectedRows(), QList<int>{3});
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(selectedRows(), QList<int>{1});
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
}

TEST_F(CopyGesture, CtrlClickTogglesTheRowHoweverFast) {
    click(0);
    click(2, Qt::ControlModifier);
    // The sequence: {0, 2}; a quick Ctrl double-click on row 2 toggles it off, giving {0}; a Ctrl
    // click puts it back and a double-click removes it again, giving {0}; a double-click alone
    // then toggles it on, giving {0, 2}.
    ASSERT_EQ(selectedRows(), (QList<int>{0, 2}));
    // Quick enough to be a double-click: the second press arrives as one.
    QTest::mouseDClick(window->LBox->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QTest::mouseRelease(window->LBox->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    click(2, Qt::ControlModifier);
    QTest::mouseDClick(window->LBox->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QTest::mouseRelease(window->LBox->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    QTest::mouseDClick(window->LBox->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
}

// Printable ASCII is swallowed and moves nothing. The checks bound it: space is swallowed, while
// 0x7f, 0x1f and "あ" are not. Typing é makes émile, row 4, current and arms the gesture.
TEST_F(CopyGesture, PrintableAsciiIsSwallowedOtherCharactersReachTheList) {
    click(0);
    for (const QString& typed : {u"D"_s, u"d"_s, u"1"_s, u" "_s, u"~"_s}) {
        key(Qt::Key_unknown, Qt::NoModifier, typed);
        EXPECT_EQ(selectedRows(), QList<int>{0}) << "typing " << typed.toStdString() << " moves nothing";
    }
    key(Qt::Key_unknown, Qt::NoModifier, u"é"_s);
    EXPECT_EQ(window->LBox->currentIndex().row(), 4) << "a character beyond ASCII finds its row";
    EXPECT_EQ(window->copyState(), TSTS::SelN);
    EXPECT_TRUE(DocumentListView::isSwallowedCharacter(u" "_s));
    EXPECT_FALSE(DocumentListView::isSwallowedCharacter(u"\x7f"_s));
    EXPECT_FALSE(DocumentListView::isSwallowedCharacter(u"\x1f"_s));
    EXPECT_FALSE(DocumentListView::isSwallowedCharacter(u"あ"_s));
}

// With platform.removable set, the first Escape asks one question, answered from platform.answers,
// and the window stays open; the second Escape closes it.
TEST_F(CopyGesture, EscapeClosesTheWindowThroughTheCloseQuestion) {
    platform.removable = true;
    platform.answers = {mrIgnore};
    key(Qt::Key_Escape);
    EXPECT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(window->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CopyGesture, SelectAllOnTheCopyTabOnlyAndOnAnEmptyList) {
    // Ctrl+A selects all six rows, the empty one included, and only arms; the slide then copies
    // every row with its CRLF.
    QTest::keyClick(window->LBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedRows().size(), 6);
    EXPECT_EQ(window->copyState(), TSTS::SelN);
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"A\r\nB\r\nC\r\n\r\némile\r\nD\r\n"_s);

    window->OpenDocument(window->UsedFL().entry(0));
    // On the correction tab, select-all leaves the list alone: after the reload, nothing is
    // selected and the state is Sel0.
    window->PageControl1->setCurrentWidget(window->TabNote);
    window->findChild<QAction*>(u"ActSelAll"_s)->trigger();
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(window->copyState(), TSTS::Sel0);
    window->PageControl1->setCurrentWidget(window->TabCopy);

    // Even on an empty document, select-all arms and turns the strips aqua; the slide stores an
    // empty text and turns them navy.
    window->OpenDocument(writeFile(u"empty.txt"_s, ""));
    window->findChild<QAction*>(u"ActSelAll"_s)->trigger();
    EXPECT_EQ(window->copyState(), TSTS::SelN);
    EXPECT_EQ(strip(window->Pnl1), aqua);
    moveOverStrip(window->Pnl2);
    EXPECT_EQ(clipboard(), QString()) << "nothing selected stores an empty text";
    EXPECT_EQ(strip(window->Pnl2), navy);
}

TEST_F(CopyGesture, CtrlDeselectingTheOnlyRowThenSlidingEmptiesTheClipboard) {
    click(0);
    click(0, Qt::ControlModifier);
    EXPECT_TRUE(selectedRows().isEmpty());
    // Deselecting the only row keeps the gesture armed, so the slide stores an empty text on the
    // clipboard.
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), QString());
}

TEST_F(CopyGesture, CopyCommandOnTheCorrectionTabCopiesTheEditorsSelection) {
    click(0);
    window->PageControl1->setCurrentWidget(window->TabNote);
    // The editor holds the document's text, so selecting all of it and copying gives all six
    // lines; the list's SelN state stays as it was.
    window->correctionEditor()->selectAll();
    window->findChild<QAction*>(u"EditCopy1"_s)->trigger();
    EXPECT_EQ(clipboard(), u"A\r\nB\r\nC\r\n\r\némile\r\nD\r\n"_s);
    EXPECT_EQ(window->copyState(), TSTS::SelN) << "the list's gesture is not touched";
}

TEST_F(CopyGesture, PlaceholderRowsCanBeCopiedLikeLines) {
    // The window is destroyed before its settings file is replaced, and the new window starts with
    // no document, so its list shows placeholder rows; rows 0–2 are then copied with CRLF ends,
    // like document lines.
    window.reset();
    QFile::remove(inProgramDir(u"Kopix.ini"_s));
    writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
    start();
    activate();
    click(0);
    click(2, Qt::ShiftModifier);
    moveOverStrip(window->Pnl1);
    EXPECT_EQ(clipboard(), u"　表示すべき文書\r\n（前回終了時の文書）\r\nが読めませんでした。\r\n"_s);
}

} // namespace
