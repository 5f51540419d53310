// The status bar offscreen, with the recording desktop: its make-up, the clipboard preview for each kind
// of content, read failures and the NumLock panel.
#include "support/KopixFixture.h"

#include "mainwin/DocumentListView.h"
#include "mainwin/Fonts.h"
#include "mainwin/StatusPanel.h"
#include "platform/LinuxPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

class StatusBar : public KopixFixture {
protected:
    void SetUp() override {
        KopixFixture::SetUp();
        // Puts a known text on the clipboard before any window exists, so the preview the window
        // reads at start is always "at start", which several tests compare against.
        QGuiApplication::clipboard()->setText(u"at start"_s);
    }
    void startOnRows() {
        // The document holds three CRLF rows, A, B and C; the own-copy test relies on its first
        // row being A.
        start(writeFile(u"doc.txt"_s, "A\r\nB\r\nC\r\n"));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Panels are found by object name, "SBarPanel" plus the index: these tests use 0 as the
    // NumLock panel and 1 as the clipboard preview. findChild gives null when no such panel
    // exists.
    StatusPanel* panel(int i) const { return window->findChild<StatusPanel*>(u"SBarPanel%1"_s.arg(i)); }
    // text() is the stored preview; shownText() is what the panel draws, and the one-line test
    // shows the two can differ.
    QString preview() const { return panel(1)->text(); }
    // Builds clipboard content with raw bytes under any format name, for cases setText cannot
    // make, such as a file list or text carrying a password-manager hint; QClipboard::setMimeData
    // takes ownership of the object, so nothing deletes it here.
    static QMimeData* mime(const QList<std::pair<QString, QByteArray>>& formats) {
        auto* data = new QMimeData;
        for (const auto& [format, bytes] : formats)
            data->setData(format, bytes);
        return data;
    }
};

TEST_F(StatusBar, MadeUpAsDesigned) {
    platform.numLock.reset(); // a desktop that cannot tell: the panel keeps its text from creation
    startOnRows();
    auto* bar = window->findChild<QStatusBar*>(u"SBar"_s);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 19);
    EXPECT_TRUE(bar->isSizeGripEnabled());
    EXPECT_EQ(bar->toolTip(), u"「Num」Lockオン、現クリップボード"_s);
    EXPECT_EQ(bar->font().families(), designFont(ListFace, 14).families()) << "the list's face";
    EXPECT_EQ(bar->font().pixelSize(), 14);
    EXPECT_EQ(panel(0)->text(), u" Num"_s);
    EXPECT_EQ(panel(0)->width(), 35);
    EXPECT_EQ(panel(0)->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(panel(1)->frameShadow(), QFrame::Sunken);
    // The preview panel fills the rest of the bar, the size grip over its corner.
    EXPECT_EQ(panel(0)->x(), 0);
    // The preview panel starts right after the 35 px NumLock panel and takes the rest of the bar:
    // on a 400 px bar it would be 365 px wide.
    EXPECT_EQ(panel(1)->x(), 35);
    EXPECT_EQ(panel(1)->width(), bar->width() - 35);
}

TEST_F(StatusBar, ShowsTheClipboardAtStartAndEveryChangeAfter) {
    startOnRows();
    EXPECT_EQ(preview(), u"at start"_s);
    // Each case pairs the text put on the clipboard with the expected preview: 15 characters show
    // as they are; a 16th cuts the preview to the first 15, with a leading space and "…"; CRLF
    // text keeps only its first line, decorated the same way; a bare LF keeps the text whole;
    // empty shows empty.
    struct Change {
        QString text;
        QString shown;
    } changes[] = {
        {u"abcdefghijklmno"_s, u"abcdefghijklmno"_s},
        {u"abcdefghijklmnop"_s, u" abcdefghijklmno…"_s},
        {u"first\r\nsecond"_s, u" first…"_s},
        {u"one\ntwo"_s, u"one\ntwo"_s},
        {u""_s, u""_s},
    };
    for (const Change& change : changes) {
        QGuiApplication::clipboard()->setText(change.text);
        // The clipboard text goes into the failure message, so a failing case names itself.
        EXPECT_EQ(preview(), change.shown) << change.text.toStdString();
    }
}

// The preview is one line whatever it holds, and at the window's own sizes the whole of it shows, "…"
// included, also for 16 full-width characters.
TEST_F(StatusBar, TheWholePreviewShowsOnOneLine) {
    startOnRows();
    ASSERT_EQ(window->width(), TfC::DesignClientWidth);
    QGuiApplication::clipboard()->setText(u"line1\nline2"_s);
    EXPECT_EQ(preview(), u"line1\nline2"_s);
    // The stored preview keeps the LF, while the drawn text replaces it with ↵ so that all of it
    // stays on one line.
    EXPECT_EQ(panel(1)->shownText(), u"line1↵line2"_s) << "the line feed shows, on the same line";
    EXPECT_TRUE(panel(1)->showsWholeText());
    // Sixteen full-width characters are cut like ASCII, to 15 plus the decoration; if the panel is
    // too narrow, the failure message prints its width and the text's advance.
    QGuiApplication::clipboard()->setText(u"あいうえおかきくけこさしすせそた"_s);
    EXPECT_EQ(preview(), u" あいうえおかきくけこさしすせそ…"_s);
    EXPECT_TRUE(panel(1)->showsWholeText())
        << panel(1)->contentsRect().width() << " for "
        << panel(1)->fontMetrics().horizontalAdvance(panel(1)->shownText());
}

// A note (a paste that was dropped) hides the preview for a few seconds; then the preview is back, as the
// clipboard is by then.
TEST_F(StatusBar, ANoteGivesWayToThePreviewOfTheClipboardAsItIsThen) {
    startOnRows();
    // The timer starts before the note appears, so the elapsed time covers the whole time the note
    // is up.
    QElapsedTimer shown;
    shown.start();
    panel(1)->showNote(u"note"_s);
    // The clipboard changes while the note is up: the note stays, and when it goes the preview
    // shows this newer text, not the text from when the note appeared.
    QGuiApplication::clipboard()->setText(u"newer"_s);
    EXPECT_EQ(panel(1)->shownText(), u"note"_s);
    // Waits up to ten seconds for the note to go; the check below then requires that at least two
    // seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel(1)->shownText() != u"note"_s; }, 10000));
    EXPECT_GE(shown.elapsed(), 2000) << "long enough to be read";
    EXPECT_EQ(panel(1)->shownText(), u"newer"_s);
}

TEST_F(StatusBar, ContentWithoutTextShowsNotApplicable) {
    startOnRows();
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(preview(), u"（対象外）"_s);
    QGuiApplication::clipboard()->setText(u"text again"_s);
    EXPECT_EQ(preview(), u"text again"_s);
    // A file list is rejected although its bytes are readable text; only the text formats count.
    QGuiApplication::clipboard()->setMimeData(mime({{u"text/uri-list"_s, "file:///tmp/a.txt\r\n"}}));
    EXPECT_EQ(preview(), u"（対象外）"_s) << "a list of files is no text";
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(preview(), u"（対象外）"_s);
}

TEST_F(StatusBar, SecretTextIsNeverShown) {
    startOnRows();
    // A text/plain payload next to the password hint "secret" is replaced by a placeholder, and
    // the next checks make sure the payload shows nowhere in the panel.
    QGuiApplication::clipboard()->setMimeData(
        mime({{u"text/plain"_s, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "secret"}}));
    EXPECT_EQ(preview(), u"（非表示）"_s);
    EXPECT_FALSE(panel(1)->text().contains(u"hunter2"_s));
    // Only the value "secret" hides.
    QGuiApplication::clipboard()->setMimeData(
        mime({{u"text/plain"_s, "shown"}, {u"x-kde-passwordManagerHint"_s, "public"}}));
    EXPECT_EQ(preview(), u"shown"_s);
}

TEST_F(StatusBar, ReadFailureIsToldInThePanelWithoutABox) {
    startOnRows();
    ASSERT_EQ(preview(), u"at start"_s);
    // The fake platform answers each clipboard read with a failure carrying this reason, and the
    // reason is placed inside the panel's message.
    platform.clipboardAnswer = ClipboardContent::failed(u"Connection timed out"_s);
    QGuiApplication::clipboard()->setText(u"unreadable"_s);
    EXPECT_EQ(preview(), u"クリップボード Connection timed out を開けません"_s);
    EXPECT_TRUE(platform.errorBoxes.isEmpty())
        << "a box would take the keys of the program the user types in";
    // With no failure set, the following reads go to the clipboard again, and the preview
    // recovers.
    platform.clipboardAnswer.reset();
    QGuiApplication::clipboard()->setText(u"readable"_s);
    EXPECT_EQ(preview(), u"readable"_s);
}

TEST_F(StatusBar, OwnCopyShowsItsFirstRowDecorated) {
    startOnRows();
    // Selecting all rows and pressing Return copies them and moves the gesture to SelC;
    // "A\r\nB\r\nC\r\n" is then previewed like any multi-line text, as " A…".
    window->LBox->selectAll();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->LBox, &enter);
    ASSERT_EQ(window->copyState(), TSTS::SelC);
    EXPECT_EQ(preview(), u" A…"_s);
}

TEST_F(StatusBar, NumLockPanelFollowsTheDesktop) {
    // NumLock is off before start, and the panel is empty right after start, so the state is read
    // once when the window starts, replacing the text the panel was created with.
    platform.numLock = false;
    startOnRows();
    EXPECT_EQ(panel(0)->text(), QString()) << "read once at start";
    // The window registers a callback with the platform; the test calls it by hand in place of the
    // desktop's change notice.
    ASSERT_TRUE(platform.numLockWatcher);
    platform.numLock = true;
    platform.numLockWatcher();
    EXPECT_EQ(panel(0)->text(), u" Num"_s);
    platform.numLock = false;
    platform.numLockWatcher();
    EXPECT_EQ(panel(0)->text(), QString());
    platform.numLock.reset();
    platform.numLockWatcher();
    EXPECT_EQ(panel(0)->text(), QString()) << "a desktop that cannot tell changes nothing";
}

TEST_F(StatusBar, AClosedWindowNoLongerWatches) {
    startOnRows();
    // Counts the clipboard reads so far; after the window is gone, a clipboard change must add
    // none, just as the NumLock callback must be cleared.
    const int reads = platform.clipboardReads;
    ASSERT_TRUE(closeAndDestroy());
    EXPECT_FALSE(platform.numLockWatcher) << "the desktop no longer calls into a window that is gone";
    QGuiApplication::clipboard()->setText(u"after the window"_s);
    EXPECT_EQ(platform.clipboardReads, reads);
}

TEST_F(StatusBar, TheRealDesktopWithoutAnXDisplayKnowsNoNumLockTakesNoKeyAndReadsInProcess) {
    // The real Linux platform replaces the fake one as the desktop for this window; it is a local
    // object, so the window is closed before the test returns.
    LinuxPlatform linux;
    desktop = &linux;
    startOnRows();
    // The NumLock state is unknown here, so the panel keeps the " Num" it was created with.
    EXPECT_EQ(linux.session().numLockOn(), std::nullopt);
    // A window system Kopix has no part of its own for says what it cannot do, and refuses it at once.
    EXPECT_EQ(linux.session().abilities(), (SessionAbilities{false, false, false}));
    QString reason;
    EXPECT_FALSE(linux.session().grabGlobalKey(Qt::CTRL | Qt::ALT | Qt::Key_K, {}, {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(linux.session().followActiveWindow());
    EXPECT_EQ(panel(0)->text(), u" Num"_s) << "left as it was made";
    EXPECT_EQ(preview(), u"at start"_s);
    // The tab cuts the preview the way a line break does: only "offscreen" shows, with the leading
    // space and "…".
    QGuiApplication::clipboard()->setText(u"offscreen\ttext"_s);
    EXPECT_EQ(preview(), u" offscreen…"_s);
    ASSERT_TRUE(closeAndDestroy());
}

} // namespace
