// Closing: the question on a removable drive, corrections saved, and the settings file written at exit.
#include "support/KopixFixture.h"
#include "support/ScopedEnvironment.h"

#include "core/FileSystem.h"
#include "core/SystemErrorText.h"
#include "mainwin/DocumentListView.h"
#include "mainwin/KopixApplication.h"

#include "mainwin/CorrectionEditor.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <unistd.h>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

// A fixture with nothing of its own: each test writes what it needs into the program folder first,
// then starts the window with start() or builds a TfC itself, and most end with closeAndDestroy(),
// asserted true.
class Exit : public KopixFixture {};

// The window's outer size is the design client size plus whatever frame the desktop gives it.
QByteArray firstExitFile(const QString& programDir, const QSize& outer) {
    // The settings file a first run leaves behind, byte for byte: CRLF line ends, the sections in
    // the order fC, LB, FL, Memotyo, the window at 20,20 with its outer size, the list settings
    // with one http rule and two empty ones, and FD naming the program folder.
    QByteArray expected = "[fC]\r\nA_W=" + QByteArray::number(outer.width()) +
                          "\r\nA_H=" + QByteArray::number(outer.height()) +
                          "\r\nA_L=20\r\nA_T=20\r\n"
                          "[LB]\r\nTI=0\r\nFS=11\r\n"
                          "K1=http\r\nS1=5\r\nC1=16711680\r\n"
                          "K2=\r\nS2=0\r\nC2=-16777208\r\n"
                          "K3=\r\nS3=0\r\nC3=-16777208\r\n"
                          "[FL]\r\nFD=" +
                          programDir.toUtf8() + "\r\n";
    // All ten recent-file slots, F0 to F9, are written, so an unused slot still appears with an
    // empty value.
    for (int k = 0; k < 10; ++k)
        expected += "F" + QByteArray::number(k) + "=\r\n";
    expected += "[Memotyo]\r\nNotepad=\r\n";
    return expected;
}

TEST_F(Exit, FirstExitWritesEverySectionInOrder) {
    start();
    // At start the window is the design client size; the outer size read next adds the desktop's
    // frame, and that outer size is what the file records.
    EXPECT_EQ(window->size(), QSize(TfC::DesignClientWidth, TfC::DesignClientHeight));
    // Read before closeAndDestroy(), after which no window is left to measure.
    const QSize outer = window->frameGeometry().size();
    ASSERT_TRUE(closeAndDestroy());
    EXPECT_EQ(readFile(u"Kopix.ini"_s), firstExitFile(programDir(), outer));
}

TEST_F(Exit, WritingKeepsCommentsUnknownKeysAndTheSizeSection) {
    const QString doc = writeFile(u"doc.txt"_s, "x\r\n");
    // A hand-made file: a comment line, a section the program does not know that carries A_W and
    // A_H, a blank line, a key in lower case with trailing blanks, a key of its own, and F0 naming
    // a real document; each must come back untouched and in place.
    const QByteArray original = "; my settings\r\n"
                                "[AA]\r\nA_W=300\r\nA_H=400\r\n"
                                "\r\n"
                                "[LB]\r\nfs=14   \r\nMine=keep me\r\n"
                                "[FL]\r\nFD=" +
                                programDir().toUtf8() + "\r\nF0=" + doc.toUtf8() + "\r\n";
    writeFile(u"Kopix.ini"_s, original);
    start();
    const QRect outer = window->frameGeometry();
    ASSERT_TRUE(closeAndDestroy());
    const QByteArray written = readFile(u"Kopix.ini"_s);
    // The whole hand-made text up to the end of [LB]'s own lines is the prefix, so nothing the
    // program adds is put before or among these lines.
    EXPECT_TRUE(written.startsWith(
        "; my settings\r\n[AA]\r\nA_W=300\r\nA_H=400\r\n\r\n[LB]\r\nfs=14   \r\nMine=keep me\r\n"))
        << written.constData();
    // TI was missing from the hand-made [LB] and is added to it, which is why [LB] still appears
    // only once below.
    EXPECT_TRUE(written.contains("\r\nTI=0\r\n"));
    // The existing F0 survives, and the empty slots follow it from F1 on.
    EXPECT_TRUE(written.contains(QByteArray("\r\nF0=" + doc.toUtf8() + "\r\nF1=\r\n")));
    // Per the message, the window's width comes from the hand-made section's 300; the written fC
    // section then records the real outer size.
    EXPECT_GE(outer.width(), 300) << "size from the hand-made section";
    EXPECT_TRUE(written.contains(QByteArray("[fC]\r\nA_W=" + QByteArray::number(outer.width()) +
                                            "\r\nA_H=" + QByteArray::number(outer.height()) + "\r\n")));
    EXPECT_EQ(written.count("[LB]"), 1);
}

TEST_F(Exit, UnwritableSettingsFileShowsTheMessageAndLeavesNoPartialFile) {
    start();
    const QString ini = inProgramDir(u"Kopix.ini"_s);
    // Two ways to make the file unwritable: for a normal user the program folder loses its write
    // permission, so nothing can be created in it; root ignores permission bits, so a folder is
    // put at the file's path instead.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        // Permission bits do not stop root; a folder standing where the file should be does.
        ASSERT_TRUE(QDir().mkdir(ini));
    }
    // Listed with hidden entries, so a hidden temporary file left behind would also show in the
    // comparison.
    const QStringList before =
        QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(closeAndDestroy());
    // Write permission goes back straight after closing, before any ASSERT can end the test early,
    // so the fixture can still clean the folder up.
    QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(platform.errorBoxes.size(), 1);
    // The recorded box text puts the caption Kopix before the '|', then the path and the message;
    // the system's reason is appended after it, so only the start is compared and the whole must
    // be longer.
    const QString expected = u"Kopix|"_s + ini + u" に書き込めません.\r\n"_s;
    EXPECT_TRUE(platform.errorBoxes.first().startsWith(expected))
        << platform.errorBoxes.first().toStdString();
    EXPECT_GT(platform.errorBoxes.first().size(), expected.size()) << "the system's reason follows";
    // The same listing as before closing: no temporary or half-written file remains.
    EXPECT_EQ(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << "no temporary or partial file is left behind";
}

// An installed copy (bin/kopix beside share/kopix) keeps its settings in the user's folder: the one
// $XDG_CONFIG_HOME names where it can serve, else the home folder's .config. Where the settings folder
// still cannot be made, closing says so, as for any settings file that cannot be written.
TEST_F(Exit, AnInstalledCopyWritesItsSettingsWhereTheyCanGoOrSaysWhyNot) {
    // The program folder gets bin, share/kopix and a home of its own, giving the installed layout
    // the comment above describes without touching the real home folder.
    const QString home = inProgramDir(u"home"_s);
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(inProgramDir(u"bin"_s)) &&
                QDir().mkpath(inProgramDir(u"share/kopix"_s)));
    // First case: $XDG_CONFIG_HOME is a file, so it cannot serve and the settings go under
    // HOME/.config/Kopix. Second: the variable names a usable folder, but a file sits where its
    // Kopix folder should be made, so writing fails with ENOTDIR.
    const struct {
        const char* name;
        QString configHome; // $XDG_CONFIG_HOME
        QString inTheWay;   // a file made before the start
        QString written;    // where the settings go, or
        QString unwritable; // the settings file the error box names
    } cases[] = {
        {"XDG_CONFIG_HOME names a file", inProgramDir(u"afile"_s), inProgramDir(u"afile"_s),
         home + u"/.config/Kopix/Kopix.ini"_s, QString()},
        {"a file where the settings folder goes", inProgramDir(u"config"_s), inProgramDir(u"config/Kopix"_s),
         QString(), inProgramDir(u"config/Kopix/Kopix.ini"_s)},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one below belongs to this case alone.
        platform.errorBoxes.clear();
        writeFile(c.inTheWay, "in the way");
        // Created inside the loop body, so each case sets HOME and the XDG variables afresh.
        ScopedEnvironment environment;
        environment.set("HOME", QFile::encodeName(home));
        environment.set("XDG_CONFIG_HOME", QFile::encodeName(c.configHome));
        environment.set("XDG_DATA_HOME", QFile::encodeName(inProgramDir(u"data"_s)));
        // The window is built directly with bin/kopix as the first argument, so the program sees
        // itself in the installed layout.
        window = std::make_unique<TfC>(*desktop, QStringList{inProgramDir(u"bin/kopix"_s)});
        ASSERT_TRUE(closeAndDestroy());
        // An empty unwritable path marks a case that must succeed.
        if (c.unwritable.isEmpty()) {
            EXPECT_TRUE(readFile(c.written).startsWith("[fC]\r\n")) << c.name;
            EXPECT_TRUE(platform.errorBoxes.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(platform.errorBoxes.size(), 1) << c.name;
            // Here the whole text is known: the reason is the system's text for ENOTDIR, since a
            // component of the path is a file.
            EXPECT_EQ(platform.errorBoxes.first(),
                      u"Kopix|"_s + c.unwritable + u" に書き込めません.\r\n"_s + systemErrorText(ENOTDIR))
                << c.name;
        }
        // The file in the way is never replaced or removed to make room.
        EXPECT_EQ(readFile(c.inTheWay), QByteArray("in the way")) << c.name;
        // Nor does a failure fall back to writing beside the program.
        EXPECT_FALSE(QFile::exists(inProgramDir(u"bin/Kopix.ini"_s)))
            << c.name << ": never beside the program";
    }
}

TEST_F(Exit, AFontSizeOutOfRangeIsWrittenBackAsTheDefault) {
    // Zero, a negative size and a very large one are each out of range.
    for (const QByteArray stored : {"0", "-2", "5000"}) {
        writeFile(u"Kopix.ini"_s, "[LB]\r\nFS=" + stored + "\r\n");
        start();
        // The list falls back to 11 points for each stored value.
        EXPECT_EQ(window->LBox->font().pointSize(), 11) << stored.constData();
        ASSERT_TRUE(closeAndDestroy());
        // The value is corrected in place: [LB] stays first, and FS comes right after its header,
        // now 11.
        EXPECT_TRUE(readFile(u"Kopix.ini"_s).startsWith("[LB]\r\nFS=11\r\n")) << stored.constData();
    }
}

TEST_F(Exit, RemovedProgramFolderWritesNothingAndSaysNothing) {
    start();
    // The whole program folder, settings file included, is deleted while the window is open.
    ASSERT_TRUE(QDir(programDir()).removeRecursively());
    // Closing still succeeds; neither a recreated folder and file nor an error box follows, unlike
    // the unwritable case above.
    ASSERT_TRUE(closeAndDestroy());
    EXPECT_FALSE(QFile::exists(inProgramDir(u"Kopix.ini"_s)));
    EXPECT_TRUE(platform.errorBoxes.isEmpty());
}

TEST_F(Exit, RemovableDriveAsksAndIgnoreKeepsTheProgramOpen) {
    start();
    // removable makes the program folder count as being on a removable drive, and answers queues
    // the replies to the questions in order: Ignore for the first, OK for the second.
    platform.removable = true;
    platform.answers = {mrIgnore, mrOk};
    // Ignore refuses the close, so close() returns false.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(platform.messages.size(), 1);
    const MessageRequest& question = platform.messages.first();
    EXPECT_EQ(question.text, u"終了していいですか？。"_s);
    EXPECT_EQ(question.type, MsgDlgType::Confirmation);
    EXPECT_EQ(question.buttons, MsgDlgButtons(mbOK | mbIgnore));
    EXPECT_EQ(question.helpContext, 0);
    EXPECT_FALSE(QFile::exists(inProgramDir(u"Kopix.ini"_s))) << "a refused close writes nothing";
    // The second close gets OK and goes through, and only then is the settings file written.
    EXPECT_TRUE(closeAndDestroy());
    EXPECT_TRUE(QFile::exists(inProgramDir(u"Kopix.ini"_s)));
}

TEST_F(Exit, FixedDriveClosesWithoutAQuestion) {
    start();
    EXPECT_TRUE(closeAndDestroy());
    // Without removable set, no question is asked and the close goes through at once.
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(Exit, PendingCorrectionsAreWrittenAtCloseButNotIntoADeletedFile) {
    const QString doc = writeFile(u"doc.txt"_s, "old\r\n");
    start(doc);
    // The corrections stay pending until the window closes.
    editCorrections(u"new\nlines\n"_s);
    ASSERT_TRUE(window->close());
    // Written with CRLF line ends although the edit used LF.
    EXPECT_EQ(readFile(doc), QByteArray("new\r\nlines\r\n"));
    // The first window has closed already; reset only destroys it before the second start.
    window.reset();

    start(doc);
    editCorrections(u"lost\n"_s);
    // The document is deleted after editing, so closing must not recreate it.
    QFile::remove(doc);
    ASSERT_TRUE(closeAndDestroy());
    EXPECT_FALSE(QFile::exists(doc)) << "no file is created for corrections of a deleted document";
    // The copy is named after the document with a 訂正 part; the wildcard takes whatever else the
    // name holds.
    const QStringList copies = QDir(programDir()).entryList({u"doc (訂正 *).txt"_s});
    ASSERT_EQ(copies.size(), 1) << "but they are kept beside it";
    EXPECT_EQ(readFile(copies.first()), QByteArray("lost\r\n"));
    ASSERT_EQ(platform.messages.size(), 1) << "and the user is told where";
    EXPECT_EQ(platform.messages.first().text,
              u"doc.txt が見つからないため、訂正は次のファイルに保存しました。\r\n"_s +
                  inProgramDir(copies.first()));
}

TEST_F(Exit, CorrectionsThatNoFileCanTakeGoOnlyWhenTheUserSaysSo) {
    const QString doc = writeFile(u"docs/doc.txt"_s, "old\r\n");
    start(doc);
    editCorrections(u"lost\n"_s);
    // The folder went with its drive, and the data folder cannot be made.
    QDir(inProgramDir(u"docs"_s)).removeRecursively();
    {
        ScopedEnvironment environment;
        // XDG_DATA_HOME names a plain file.
        environment.set("XDG_DATA_HOME", QFile::encodeName(writeFile(u"not-a-folder"_s, "")));
        // HOME becomes a folder whose .local is a plain file, so the data folder under HOME cannot
        // be made either.
        environment.set("HOME", QFile::encodeName(QFileInfo(writeFile(u"home/.local"_s, "")).path()));
        // Ignore for the first close, OK for the second.
        platform.answers = {mrIgnore, mrOk};
        EXPECT_FALSE(window->close());
        // After the refusal the corrections are still pending and could still be saved.
        EXPECT_TRUE(window->correctionsPending());
        EXPECT_TRUE(window->close());
    }
    // One message per close attempt; the first is checked here.
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_EQ(
        platform.messages.first().text,
        u"doc.txt が見つからず、訂正はどこにも保存できませんでした。\r\n終了すると訂正は失われます。\r\n"
        u"「無視」では終了しません。"_s);
    EXPECT_EQ(platform.messages.first().buttons, MsgDlgButtons(mbOK | mbIgnore));
}

TEST_F(Exit, CorrectionsThatCannotBeWrittenKeepTheWindowOpen) {
    const QString doc = writeFile(u"doc.txt"_s, "old\r\n");
    start(doc);
    editCorrections(u"new\n"_s);
    // A file without any write permission is never replaced, whoever runs the program.
    ASSERT_TRUE(QFile::setPermissions(doc, QFile::ReadOwner));
    // A failed write of the corrections refuses the close rather than losing them.
    EXPECT_FALSE(window->close());
    // Permission comes back before the asserts, so a failed one still leaves a file the fixture
    // can delete.
    QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(platform.errorBoxes.size(), 1);
    // The caption of this box carries the document's name before Kopix.
    EXPECT_TRUE(
        platform.errorBoxes.first().startsWith(u"doc.txt - Kopix|"_s + doc + u" に書き込めません.\r\n"_s))
        << platform.errorBoxes.first().toStdString();
    EXPECT_EQ(readFile(doc), QByteArray("old\r\n")) << "the file is left as it was";
    EXPECT_TRUE(window->correctionsPending());
}

TEST_F(Exit, ACharacterTheLegacyPageLacksIsWrittenOnlyAsUtf8AndOnlyWhenTheUserSaysSo) {
    const QString doc = writeFile(u"doc.txt"_s, "\x82\xa0\r\n"); // あ in CP932
    start(doc);
    // 😀 has no CP932 form, while あ has one.
    editCorrections(u"あ😀\n"_s);
    // Only one answer is queued: Ignore, which keeps the window open.
    platform.answers = {mrIgnore};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().text.startsWith(u"「😀」は CP932 で書けない文字です。"_s))
        << platform.messages.first().text.toStdString();
    // Nothing is written while the user has not agreed.
    EXPECT_EQ(readFile(doc), QByteArray("\x82\xa0\r\n"));
    EXPECT_TRUE(window->correctionsPending());
    // OK on the next close writes the whole file in UTF-8, so the あ that was stored in CP932
    // changes its bytes as well.
    platform.answers = {mrOk};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile(doc), QByteArray("あ😀\r\n")) << "in UTF-8, as asked";
}

TEST_F(Exit, ModalWindowsTakeTheWindowOutOfStayOnTopOnceEvenWhenNested) {
    start();
    // Two modal dialogs, the inner one a child of the outer.
    QDialog outer(window.get());
    outer.setModal(true);
    QDialog inner(&outer);
    inner.setModal(true);
    outer.show();
    inner.show();
    // One switch only, to off, though two modal windows opened.
    EXPECT_EQ(platform.stayOnTopSwitches, QList<bool>{false});
    inner.hide();
    EXPECT_EQ(platform.stayOnTopSwitches, QList<bool>{false}) << "the outer dialog is still open";
    outer.hide();
    // Switched back on only when the last modal window closes.
    EXPECT_EQ(platform.stayOnTopSwitches, (QList<bool>{false, true}));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Exit, AnErrorNoHandlerCaughtIsShownAndTheProgramGoesOn) {
    auto* app = qobject_cast<KopixApplication*>(qApp);
    ASSERT_NE(app, nullptr);
    QStringList reported;
    // The reporter takes the place of the error box; errorBoxText turns each reported text into
    // what the box would say.
    app->setErrorReporter([&reported](const QString& text) { reported.append(errorBoxText(text)); });
    // Both throws happen inside event-loop callbacks, where no handler of the test can catch them.
    QTimer::singleShot(0, [] { throw std::runtime_error("壊れたデータ"); });
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Reset before reported goes out of scope, since the lambda holds it by reference.
    app->setErrorReporter({});
    // A runtime_error's message gets a full stop; bad_alloc shows its own what() text.
    EXPECT_EQ(reported,
              (QStringList{u"壊れたデータ."_s, errorBoxText(QString::fromUtf8(std::bad_alloc().what()))}));
}

} // namespace
