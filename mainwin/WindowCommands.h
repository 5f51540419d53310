#pragma once

class QAction;
class QWidget;

namespace kopix {

// The window's commands, every one a named action of the window. The slot commands (ActF0 to ActF9,
// ActSI0 to ActSI25, and the ActFNasi and ActSINasi that stand in for them) belong to their menus' parts,
// which find them by name.
struct WindowCommands {
    QAction* ActMenu = nullptr;
    QAction* FileOpen = nullptr;
    QAction* ActNote = nullptr;
    QAction* ActRefresh = nullptr;
    QAction* ActFolder = nullptr;
    QAction* ActSelAll = nullptr;
    QAction* ActSettei = nullptr;
    QAction* ActShukuGen = nullptr;
    QAction* ActHelp = nullptr;
    QAction* ActExit = nullptr;
    QAction* ActFind = nullptr;
    QAction* EditSync = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditDelete1 = nullptr;
};

// Makes every command of the window from one table, in the program's order, with its caption, key,
// picture and hint; a command's key works wherever the focus is in the window.
WindowCommands makeWindowCommands(QWidget& window);

} // namespace kopix
