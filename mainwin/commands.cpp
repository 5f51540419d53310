// The handlers of the commands that belong to the window itself.
#include "mainwin/UfC.h"

#include "core/FileSystem.h"
#include "core/PathRules.h"
#include "platform/Platform.h"

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>
#include <QToolButton>

#include <utility>

namespace kopix {

void TfC::CreateActions() {
    m_commands = makeWindowCommands(*this);
    const WindowCommands& c = m_commands;
    connect(c.FileOpen, &QAction::triggered, this, &TfC::FileOpenExecute);
    connect(c.ActNote, &QAction::triggered, this, &TfC::ActNoteExecute);
    connect(c.ActRefresh, &QAction::triggered, this, &TfC::ActRefreshExecute);
    connect(c.ActFolder, &QAction::triggered, this, &TfC::ActFolderExecute);
    connect(c.ActSettei, &QAction::triggered, this, &TfC::ActSetteiExecute);
    connect(c.ActFind, &QAction::triggered, this, &TfC::ActFindExecute);
    connect(c.ActShukuGen, &QAction::triggered, m_placement, &WindowPlacement::ActShukuGenExecute);
    connect(c.ActHelp, &QAction::triggered, this, &TfC::ActHelpExecute);
    connect(c.ActExit, &QAction::triggered, this, &TfC::ActExitExecute);
    connect(c.ActSelAll, &QAction::triggered, this, &TfC::ActSelAllExecute);
    connect(c.EditCopy1, &QAction::triggered, this, &TfC::EditCopy1Execute);
}

void TfC::ActNoteExecute() {
    // The editor program named in the settings when there is one, else the desktop's own choice.
    const QString document = m_recentFiles->entry(0);
    if (!fileExists(document))
        return;
    if (const QString& editor = settings().editorPath; isRunnableProgram(editor)) {
        if (!m_platform.startProgram(editor, document))
            ReportNotStarted(editor);
    } else if (QString reason; !m_platform.openWithDesktop(document, DesktopTarget::TextFile, &reason)) {
        ReportNotOpened(document, reason);
    }
}

void TfC::ActFolderExecute() {
    // The folder of the document on display in the file manager; not looked at first.
    const QString folder = folderPart(m_recentFiles->entry(0));
    if (QString reason; !m_platform.openWithDesktop(folder, DesktopTarget::Folder, &reason))
        ReportNotOpened(folder, reason);
}

void TfC::ReportNotOpened(const QString& target, const QString& reason) {
    MsgDlgCenter(target + QStringLiteral("\r\nを開けません。\r\n") + reason, MsgDlgType::Error, mbOK, 0);
}

void TfC::ReportNotStarted(const QString& program) {
    MsgDlgCenter(program + QStringLiteral("\r\nを起動できません。"), MsgDlgType::Error, mbOK, 0);
}

void TfC::ActSetteiExecute() {
    // The dialog applies what the user chose itself; its result is not needed here.
    if (!m_settingsDialog && m_makeSettingsDialog)
        m_settingsDialog = std::exchange(m_makeSettingsDialog, {})();
    if (m_settingsDialog)
        m_settingsDialog->ShowOnFirstPage();
}

void TfC::ActHelpExecute() {
    showHelp(PageControl1->currentWidget() == TabNote ? 128 : 0);
}

void TfC::showHelp(int context) {
    if (QString reason; !m_platform.showHelp(context, &reason))
        MsgDlgCenter(tr("ヘルプを開けません。\r\n%1").arg(reason), MsgDlgType::Error, mbOK, 0);
}

void TfC::ActExitExecute() {
    close();
}

} // namespace kopix
