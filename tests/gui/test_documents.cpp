// Opening documents while running: the recent-files list, refresh, the read-failure message, drops and
// corrections saved before another document is shown.
#include "support/EventWait.h"
#include "support/KopixFixture.h"

#include "core/PathBytes.h"
#include "core/WindowGeometry.h"
#include "mainwin/DocumentListView.h"
#include "mainwin/ToolStrip.h"

#include "mainwin/CorrectionEditor.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

// Drives the main window through a fake platform to check how documents are opened, reloaded and
// replaced: the ten-entry recent-files list, F4 refresh keyed to the file's modification time,
// warnings and read-failure messages, drag and drop, and corrections written back before another
// document shows. Most tests start from a window already showing first.txt, with the fake's
// message log emptied, so each count of messages covers only the test's own steps. Files are
// changed behind the window's back with writeFile and touch; waitFor polls for changes the window
// only learns of by watching the disk itself, as the title and reload tests show.
class Documents : public KopixFixture {
protected:
    void SetUp() override {
        KopixFixture::SetUp();
        // The document every Documents test starts from, one row "first"; kept in the field so
        // tests can delete, rewrite or compare it.
        first = writeFile(u"first.txt"_s, "first\r\n");
        // The settings file is written before start so the window reads a stored top row of zero
        // rather than whatever a default would give.
        writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
        start(first);
        // Starting may itself produce messages; clearing here lets tests assert exact counts such
        // as a single warning.
        platform.messages.clear();
    }

    // Moves a file's modification time, as another program saving it would.
    static void touch(const QString& path, int secondsAhead) {
        // Reads the current times first so the access time is written back unchanged and only the
        // modification time moves.
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Pushing the time ahead, e.g. five seconds, makes the change visible even when the
        // rewrite lands in the same second as the original write, so a refresh that compares times
        // sees the file as saved again.
        struct utimbuf times {
            info.st_atime, info.st_mtime + secondsAhead
        };
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    QString first;
};

// Eleven files plus first.txt are opened, so both first.txt and f0.txt must fall off the list.
TEST_F(Documents, ElevenDistinctFilesKeepTheNewestTen) {
    QStringList opened;
    for (int i = 0; i < 11; ++i) {
        // Prepending keeps the list newest first: after the loop it reads f10, f9, … f0, and its
        // first ten entries are the expected recent list.
        opened.prepend(writeFile(u"f%1.txt"_s.arg(i), "x\r\n"));
        window->OpenDocument(opened.first());
    }
    EXPECT_EQ(window->UsedFL().entries(), opened.mid(0, 10));
}

// Two names that differ only in case are two files on this file system, and the recent list must
// keep both.
TEST_F(Documents, NamesInAnotherLetterCaseAreOtherFiles) {
    const QString upper = writeFile(u"Notes.txt"_s, "upper\r\n");
    const QString lower = writeFile(u"notes.txt"_s, "lower\r\n");
    window->OpenDocument(upper);
    window->OpenDocument(lower);
    EXPECT_EQ(window->UsedFL().entry(0), lower);
    EXPECT_EQ(window->UsedFL().entry(1), upper);
    // Only the lower-case file changes on disk; the refresh must reread that path and not match
    // the upper-case entry.
    writeFile(lower, "lower, changed\r\n");
    touch(lower, 5);
    window->ActRefreshExecute();
    EXPECT_EQ(rows(), (QStringList{u"lower, changed"_s}))
        << "F4 reads the document on display, not its namesake";
}

TEST_F(Documents, OpeningAFileThatWasDeletedMovesItsEntryToTheEndAndKeepsTheDisplay) {
    const QString second = writeFile(u"second.txt"_s, "second\r\n");
    window->OpenDocument(second);
    ASSERT_EQ(window->UsedFL().entry(1), first);
    QFile::remove(first);
    // The F1 action opens recent entry 1, which is first.txt, now deleted.
    window->findChild<QAction*>(u"ActF1"_s)->trigger();
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first().type, MsgDlgType::Warning);
    EXPECT_EQ(window->UsedFL().entry(0), second);
    // With first.txt gone, only second.txt is left at the top and entry 1 is empty, which is why
    // the F1 action hides.
    EXPECT_EQ(window->UsedFL().entry(1), QString());
    EXPECT_EQ(rows(), (QStringList{u"second"_s}));
    EXPECT_FALSE(window->findChild<QAction*>(u"ActF1"_s)->isVisible());
}

TEST_F(Documents, CorrectionsNeverReachAFileThatMovedIntoEntryZero) {
    const QString second = writeFile(u"second.txt"_s, "second\r\n");
    window->OpenDocument(second);
    QFile::remove(second);
    // Reopening the deleted second.txt fails and reorders the list, yet the displayed lines and
    // the pending corrections still belong to second.txt.
    window->OpenDocument(second); // the warning; first.txt becomes entry 0 while second's lines still show
    ASSERT_EQ(window->UsedFL().entry(0), first);
    editCorrections(u"edited\n"_s);
    const QString third = writeFile(u"third.txt"_s, "third\r\n");
    // Accepting another file writes the pending corrections first; the checks show they go to the
    // shown document's path, recreating second.txt, and leave entry 0's file untouched.
    window->FileOpenAccept(third);
    EXPECT_EQ(readFile(first), QByteArray("first\r\n"));
    EXPECT_EQ(readFile(second), QByteArray("edited\r\n")) << "the corrections belong to the document shown";
    EXPECT_EQ(rows(), (QStringList{u"third"_s}));
}

TEST_F(Documents, CorrectionsAreSavedInTheDocumentsOwnEncodingBeforeAnotherOpens) {
    // Bytes in the legacy encoding, named by the existing comment; the file is read and written
    // back in that encoding, not in UTF-8.
    const QByteArray cp932 = "\x93\xfa\x96\x7b\r\n"; // 日本
    const QString legacy = writeFile(u"legacy.txt"_s, cp932);
    window->OpenDocument(legacy);
    ASSERT_EQ(rows(), (QStringList{u"日本"_s}));
    // The corrections add a second line; the write before the next open must encode it in the same
    // legacy encoding and end each line with CRLF.
    editCorrections(u"日本\n語\n"_s);
    window->FileOpenAccept(first);
    EXPECT_EQ(readFile(legacy), QByteArray("\x93\xfa\x96\x7b\r\n\x8c\xea\r\n"));
}

TEST_F(Documents, RefreshWarnsWhileTheFileIsUnchangedAndReloadsAfterASave) {
    // Nothing has touched first.txt since it was opened, so F4 only warns that the file has not
    // been overwritten yet.
    window->ActRefreshExecute();
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first().text, first + u"\r\nまだ、上書き更新されていません。"_s);
    EXPECT_EQ(platform.messages.first().type, MsgDlgType::Warning);

    writeFile(first, "changed\r\nby another program\r\n");
    touch(first, 5);
    window->ActRefreshExecute();
    // The count stays at one: the second refresh, after a newer modification time, reloads without
    // any message.
    EXPECT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(rows(), (QStringList{u"changed"_s, u"by another program"_s}));
}

// F4 with corrections pending asks: write them and read again, drop them and read again, or nothing.
TEST_F(Documents, RefreshAsksBeforeCorrectionsGo) {
    const QByteArray onDisk = readFile(first);
    const struct {
        int answer;
        QByteArray fileAfter;
        bool pendingAfter;
    } cases[] = {{mrYes, "unsaved\r\n", false}, {mrNo, onDisk, false}, {mrCancel, onDisk, true}};
    for (const auto& c : cases) {
        // Each round restores the original text and reopens it, so a Yes in an earlier round does
        // not leak into the next.
        writeFile(first, onDisk);
        window->OpenDocument(first);
        editCorrections(u"unsaved\n"_s);
        platform.messages.clear();
        // The fake answers the single question with this button.
        platform.answers = {c.answer};
        window->ActRefreshExecute();
        ASSERT_EQ(platform.messages.size(), 1) << c.answer;
        EXPECT_EQ(
            platform.messages.first().text,
            u"first.txt の訂正がまだ書き込まれていません。\r\n「はい」では書き込んでから読み直し、「いいえ」"
            u"では訂正を捨てて読み直します。"_s);
        EXPECT_EQ(platform.messages.first().buttons, MsgDlgButtons(mbYes | mbNo | mbCancel));
        EXPECT_EQ(readFile(first), c.fileAfter) << c.answer;
        EXPECT_EQ(window->correctionsPending(), c.pendingAfter) << c.answer;
        // The rows must match the file as reread, or the old text when cancelled: with onDisk
        // "first\r\n", the rows ["first"] join to "first", and adding CRLF gives back onDisk.
        EXPECT_EQ(rows().join(u'\n').toUtf8() + "\r\n", c.pendingAfter ? onDisk : c.fileAfter) << c.answer;
    }
}

// A document deleted on disk stays in the list; the title marks it, F4 says it is gone, and the file
// coming back is followed again.
TEST_F(Documents, ADocumentDeletedOnDiskStaysMarkedInTheTitle) {
    const QByteArray onDisk = readFile(first);
    QFile::remove(first);
    // The title changes only once the window notices the deletion itself, so the test polls
    // instead of checking at once.
    ASSERT_TRUE(
        waitFor([this] { return window->windowTitle() == u"first.txt（見つかりません） - Kopix"_s; }));
    // The lines already read stay on display after the file is gone.
    EXPECT_EQ(rows(), QStringList{u"first"_s});
    window->ActRefreshExecute();
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(
        platform.messages.first().text,
        first +
            u"\r\nこのファイルが見つかりません。\r\nパスとファイル名が正しいかどうか確認してください。"_s);
    EXPECT_EQ(window->UsedFL().entry(0), first) << "the recent list keeps it";

    // Writing the file back must clear the marker from the title without any action from the user.
    writeFile(first, onDisk);
    EXPECT_TRUE(waitFor([this] { return window->windowTitle() == u"first.txt - Kopix"_s; }));
}

TEST_F(Documents, ReopeningTheDocumentOnDisplayScrollsToTheTopRowOnceItIsLaidOut) {
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    writeFile(first, lines);
    // The settings file's top row is the first document's: started again with it at 120.
    ASSERT_TRUE(closeAndDestroy());
    writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=120\r\n[FL]\r\nF0=" + first.toUtf8() + "\r\n");
    // Started without a path, the window opens entry 0 from the settings file.
    start();
    ASSERT_EQ(window->UsedFL().entry(0), first);
    QCoreApplication::processEvents();
    // The view is scrolled away from the stored row before the refresh.
    window->LBox->verticalScrollBar()->setValue(250);
    writeFile(first, lines.first(lines.indexOf("line 130\r\n")));
    touch(first, 5);
    window->ActRefreshExecute();
    QCoreApplication::processEvents();
    ASSERT_EQ(rows().size(), 130);
    EXPECT_EQ(window->LBox->indexAt(QPoint(0, 0)).row(),
              std::min(120, window->LBox->verticalScrollBar()->maximum()));
    // A maximum above 100 shows the 130 rows were laid out, so the position was not checked
    // against an empty view.
    EXPECT_GT(window->LBox->verticalScrollBar()->maximum(), 100);
}

TEST_F(Documents, UnreadableFileShowsTheReasonAndKeepsTheDisplay) {
    // Reading this file always fails with an I/O error, whoever runs the test.
    window->OpenDocument(u"/proc/self/mem"_s);
    ASSERT_EQ(platform.messages.size(), 1);
    const MessageRequest& error = platform.messages.first();
    EXPECT_TRUE(error.text.startsWith(u"mem ファイルが読めません。\r\n"_s)) << error.text.toStdString();
    // The fixed text is only the start; the reason given by the system must follow it.
    EXPECT_GT(error.text.size(), u"mem ファイルが読めません。\r\n"_s.size()) << "the system's reason follows";
    EXPECT_FALSE(error.text.endsWith(u'.'));
    EXPECT_EQ(error.type, MsgDlgType::Error);
    EXPECT_EQ(error.buttons, MsgDlgButtons(mbOK | mbHelp));
    // A failed read leaves the displayed document and the recent list as they were.
    EXPECT_EQ(rows(), (QStringList{u"first"_s}));
    EXPECT_EQ(window->UsedFL().entry(0), first);
}

TEST_F(Documents, MessagesArePlacedOverTheWindow) {
    window->move(400, 300);
    // Opening a file that does not exist raises the message whose position is checked.
    window->OpenDocument(inProgramDir(u"nothing.txt"_s));
    ASSERT_EQ(platform.messages.size(), 1);
    const MessageBoxPlace expected = messageBoxPlace(window->frameGeometry());
    EXPECT_EQ(platform.messages.first().place.x, expected.x);
    EXPECT_EQ(platform.messages.first().place.y, expected.y);
    // The x position is the frame's left edge plus half its width minus 170; with a frame 800 wide
    // at x 400 this gives 400 + 400 − 170 = 630.
    EXPECT_EQ(*platform.messages.first().place.x, 400 + window->frameGeometry().width() / 2 - 170);
}

TEST_F(Documents, DropOpensOnlyTheFirstTextFile) {
    // An upper-case extension still counts as a text file.
    const QString a = writeFile(u"A.TXT"_s, "upper case extension\r\n");
    const QString b = writeFile(u"b.txt"_s, "second dropped\r\n");
    // Kopix only reads the file: the drop is a copy whatever the dragging program proposes (a move would
    // tell a file manager that the file went elsewhere).
    ASSERT_EQ(Qt::CopyAction, dropFiles({a, b}));
    EXPECT_EQ(rows(), (QStringList{u"upper case extension"_s}));

    const QString csv = writeFile(u"c.csv"_s, "x,y\r\n");
    // A first file that is not text makes the whole drop do nothing, even with a text file second,
    // and nothing is said about it.
    dropFiles({csv, b});
    EXPECT_EQ(rows(), (QStringList{u"upper case extension"_s})) << "a non-text first file is ignored";
    EXPECT_TRUE(platform.messages.isEmpty());
}

// The program that dragged waits for the drop to be taken; a question or a message shown inside the drop
// would keep it waiting (and its drag on the screen) until the user answers.
TEST_F(Documents, TheDropReturnsBeforeTheFileIsOpenedOrAnythingSaid) {
    // A folder named like a text file passes the drop but cannot be read, giving a failure message
    // to time against the drop.
    QDir(programDir()).mkdir(u"d.txt"_s);
    ASSERT_EQ(Qt::CopyAction,
              dropFiles({inProgramDir(u"d.txt"_s)}, [this] { EXPECT_TRUE(platform.messages.isEmpty()); }));
    EXPECT_EQ(platform.messages.size(), 1) << "the read failure, after the drop";
    const QString good = writeFile(u"good.txt"_s, "good\r\n");
    // During the drop the old document is still shown; the new one is read afterwards.
    ASSERT_EQ(Qt::CopyAction, dropFiles({good}, [this] { EXPECT_EQ(rows(), (QStringList{u"first"_s})); }));
    EXPECT_EQ(rows(), (QStringList{u"good"_s}));
}

// A drag whose source offers only a move (XdndActionMove alone) reaches the window as such: over the list
// it is taken, and answered as a copy, as a move with a copy on offer already is; elsewhere it is not.
TEST_F(Documents, ADropOfferingOnlyAMoveIsTakenAsACopy) {
    const QString doc = writeFile(u"moved.txt"_s, "only move offered\r\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(doc)});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow* native = window->windowHandle();
    ASSERT_NE(native, nullptr);
    // Converts a widget's centre to window coordinates, because the events go to the native window
    // and must be routed by position.
    const auto onWindow = [this](const QWidget* widget) {
        return widget->mapTo(window.get(), widget->rect().center());
    };
    // Over the tool bar: not the list's.
    QDragEnterEvent aside(onWindow(window->ToolBar1), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent to the QWindow, so the event passes through Qt's own dispatch to whichever widget is
    // under the point.
    QCoreApplication::sendEvent(native, &aside);
    EXPECT_FALSE(aside.isAccepted() && aside.dropAction() == Qt::CopyAction);

    const QPoint at = onWindow(window->LBox->viewport());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source is told the file was copied";
    // The document is opened after the drop returns, so pending events are run before the rows are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), (QStringList{u"only move offered"_s}));
    // The file is still in place: nothing treated the drop as a move.
    EXPECT_TRUE(QFile::exists(doc));
}

TEST_F(Documents, DroppedLongPathIsUsedWhole) {
    QString deep = programDir();
    // Each pass adds 26 characters, so the loop stops once the path reaches at least 400
    // characters.
    while (deep.size() < 400)
        deep += u"/a_rather_long_folder_name"_s;
    const QString doc = writeFile(deep + u"/deep.txt"_s, "deep\r\n");
    ASSERT_EQ(Qt::CopyAction, dropFiles({doc}));
    EXPECT_EQ(rows(), (QStringList{u"deep"_s}));
    // The recent list stores the full path, not a shortened one.
    EXPECT_EQ(window->UsedFL().entry(0), doc);
}

TEST_F(Documents, BadlyEncodedUtf8IsShownWithReplacementCharacters) {
    const QString broken = writeFile(u"broken.txt"_s, "\xEF\xBB\xBFok\r\nbad \xFF byte\r\n");
    window->OpenDocument(broken);
    // The stray byte in the second line becomes U+FFFD, and the rest of the line is kept.
    EXPECT_EQ(rows(), (QStringList{u"ok"_s, u"bad \uFFFD byte"_s}));
    EXPECT_FALSE(window->displayedDocumentDecodedCleanly());
}

TEST_F(Documents, EditorIsFilledWhenFirstNeededAndNotModified) {
    // The text ends without a line break and uses LF only.
    const QString doc = writeFile(u"two.txt"_s, "a\nb");
    window->OpenDocument(doc);
    // The editor holds the text with CRLF line ends and a final line end, yet this filling does
    // not count as a correction.
    EXPECT_EQ(window->correctionEditor()->text(), u"a\r\nb\r\n"_s);
    EXPECT_FALSE(window->correctionsPending());
}

// The path the user opened is followed, whatever comes and goes on the way to it: the folder moved away and
// made again, the target of a link deleted and written anew. Each time the file is there again, it shows.
struct Upheaval {
    // Used as the suffix of the generated test name.
    const char* name;
    QString (*make)(const QString& root);  // makes the document, returns the path to open
    void (*takeAway)(const QString& root); // the file goes
    void (*writeAnew)(const QString& root, const QByteArray& text); // and comes back
};

void writeAt(const QString& path, const QByteArray& text) {
    // Parent folders are made first, since the variants write into folders that have been moved
    // away.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when it goes out of scope.
    file.write(text);
}

class FollowingThePath : public KopixFixture, public ::testing::WithParamInterface<Upheaval> {};

TEST_P(FollowingThePath, ResumesAsSoonAsTheFileIsThereAgain) {
    writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
    // The variant builds its document under the program folder and returns the path the window is
    // started with.
    start(GetParam().make(programDir()));
    ASSERT_EQ(rows(), QStringList{u"first"_s});
    for (const QByteArray& text : {QByteArray("second\r\n"), QByteArray("third\r\n")}) {
        GetParam().takeAway(programDir());
        // The title must show the file as missing before it is written back, so each round really
        // passes through the gone state.
        ASSERT_TRUE(waitFor([this] { return window->windowTitle().contains(u"見つかりません"_s); }, 3000));
        GetParam().writeAnew(programDir(), text);
        // Turns "second\r\n" into "second", the single row expected after the reload.
        const QString row = QString::fromLatin1(text.trimmed());
        EXPECT_TRUE(waitFor([&] { return rows() == QStringList{row}; }, 3000))
            << rows().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Upheavals, FollowingThePath,
    ::testing::Values(Upheaval{"FolderReplaced",
                               [](const QString& root) -> QString {
                                   writeAt(root + u"/notes/doc.txt"_s, "first\r\n");
                                   return root + u"/notes/doc.txt"_s;
                               },
                               [](const QString& root) {
                                   // Removes the folder left by the previous round first, so the
                                   // rename has a free name to move to.
                                   QDir(root + u"/old"_s).removeRecursively();
                                   QDir().rename(root + u"/notes"_s, root + u"/old"_s);
                               },
                               [](const QString& root, const QByteArray& text) {
                                   writeAt(root + u"/notes/doc.txt"_s, text);
                               }},
                      Upheaval{"LinkTargetMadeAgain",
                               [](const QString& root) -> QString {
                                   writeAt(root + u"/real/doc.txt"_s, "first\r\n");
                                   QDir().mkpath(root + u"/links"_s);
                                   // The window opens the link; deleting the target leaves the
                                   // link in place but dangling.
                                   QFile::link(root + u"/real/doc.txt"_s, root + u"/links/doc.txt"_s);
                                   return root + u"/links/doc.txt"_s;
                               },
                               [](const QString& root) { QFile::remove(root + u"/real/doc.txt"_s); },
                               [](const QString& root, const QByteArray& text) {
                                   writeAt(root + u"/real/doc.txt"_s, text);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that is not UTF-8 (Shift_JIS from a Japanese archive): opened by its bytes, shown with
// replacement characters, followed on disk, and remembered for the next start.
class DocumentNames : public KopixFixture {};

TEST_F(DocumentNames, ANameThatIsNotUtf8IsOpenedFollowedAndRemembered) {
    // The file name is kept as raw bytes, so no text conversion can alter them.
    const QByteArray name = pathBytes(programDir()) + "/\x83\x65\x83\x58\x83\x67.txt";
    const auto writeBytes = [&name](const QByteArray& text) {
        // POSIX open takes the byte name as it is, which Qt's file classes taking a QString would
        // not guarantee.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
    };
    writeBytes("first\r\n");
    writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
    // pathFromBytes gives the QString form the window opens; the checks show it still reaches the
    // same file.
    start(pathFromBytes(name));
    EXPECT_EQ(rows(), QStringList{u"first"_s});
    // Each byte that is not valid UTF-8 shows as U+FFFD in the title, while the ASCII bytes
    // between them show as they are.
    EXPECT_EQ(window->windowTitle(), u"\uFFFDe\uFFFDX\uFFFDg.txt - Kopix"_s);
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.first().text.toStdString();
    writeBytes("second\r\n");
    EXPECT_TRUE(waitFor([this] { return rows() == QStringList{u"second"_s}; }, 3000));
    ASSERT_TRUE(closeAndDestroy());
    // The settings file records the entry as a file URL, which can carry the name's bytes.
    EXPECT_TRUE(readFile(u"Kopix.ini"_s).contains("\r\nF0=file://")) << readFile(u"Kopix.ini"_s).constData();
    // The next start shows it again, from the settings file.
    start();
    EXPECT_EQ(rows(), QStringList{u"second"_s});
    // The path read back from the settings converts to exactly the original bytes.
    EXPECT_EQ(pathBytes(window->UsedFL().entry(0)), name);
}

} // namespace
