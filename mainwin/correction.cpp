// The correction tab as the window sees it: the part that owns it, given the window's commands, and the
// list showing what a save wrote.
#include "mainwin/UfC.h"

#include "mainwin/ClipboardPanel.h"
#include "mainwin/StatusPanel.h"
#include "platform/Platform.h"

#include <QMenu>

namespace kopix {

void TfC::SetUpCorrectionTab() {
    // CorrectionTab gets the window's edit commands and the PupMemo menu, and reaches the window
    // only through the callbacks listed next.
    m_correction = new CorrectionTab(
        m_platform, *PageControl1, *TabCopy, *TabNote, *LBox,
        {m_commands.ActNote, m_commands.EditSync, m_commands.EditUndo1, m_commands.EditCut1,
         m_commands.EditCopy1, m_commands.EditPaste1, m_commands.EditDelete1, m_menus->PupMemo},
        {[this]() -> const LineStore& { return lines(); },
         [this](const QString& text, MsgDlgType type, MsgDlgButtons buttons) {
             // The tab's questions and their answers go through the window's centred message box.
             return MsgDlgCenter(text, type, buttons, 0);
         },
         [this](const QString& text) { m_platform.showErrorBox(this, m_applicationTitle, text); },
         [this](const QString& text) { SBarPanels[1]->showNote(text); },
         [this](int topLine, std::optional<LoadedDocument> saved) {
             // Runs after each save with the row to keep at the top, and the written text when it
             // can be reused.
             ShowSavedDocument(topLine, std::move(saved));
         },
         [this] { DocumentChangedOnDisk(); },
         [this](QKeyEvent* event) { return m_menus->RouteKey(event, m_menus->PupMemo); },
         [this] { return m_clipboardPanel->clipboardHasText(); }},
        this);
}

void TfC::ShowSavedDocument(int topLine, std::optional<LoadedDocument> saved) {
    // TopI is set before either branch reloads the list.
    TopI = topLine;
    // With the saved text, the list shows it without reading the file; without it, the document is
    // opened again from disk.
    if (saved)
        ShowDocument(displayedDocumentPath(), std::move(*saved));
    else
        OpenDocument(displayedDocumentPath());
}

} // namespace kopix
