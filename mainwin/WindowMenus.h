#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QAbstractScrollArea;
class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QToolButton;

namespace kopix {

class DocumentListView;
class HintController;
class ToolStrip;
struct WindowCommands;

// The window's popup menus and tool buttons, each built in one place from a table, and where a key
// pressed in a control goes: the commands of the control's menu first, then the window's.
class WindowMenus : public QObject {
    Q_OBJECT
public:
    // What the menus ask of the window.
    struct Window {
        QMainWindow& window; // whose commands the menus show, found by name
        HintController& hints;
        ToolStrip& copyBar; // ToolBar1
        ToolStrip& noteBar; // ToolBar2
        DocumentListView& list;
        // The correction editor (null until first needed), and what is to be done before one of its menu's
        // keys runs a command (the edit commands enabled as its selection is now).
        std::function<QAbstractScrollArea*()> editor;
        std::function<void()> beforeEditorKey;
    };
    WindowMenus(Window window, const WindowCommands& commands, bool shrunk);

    // The menus and buttons, found by name.
    QMenu* PupMenu = nullptr;
    QMenu* PupFiles = nullptr;
    QMenu* PopShiori = nullptr;
    QMenu* PupMemo = nullptr;
    QToolButton* BtnMenu = nullptr;
    QToolButton* BtnRireki = nullptr;
    QToolButton* BtnSiori = nullptr;
    QToolButton* BtnShukugen = nullptr;
    QToolButton* BtnShukugen2 = nullptr;

    void ActMenuExecute();
    void BtnRirekiClick();
    void BtnSioriClick();
    // The shrink buttons show pressed while the window is shrunk.
    void showShrunk(bool shrunk);

    // Where a key pressed in a control goes: its menu's commands first, then the window's; true when it
    // was taken from the control.
    bool RouteKey(QKeyEvent* event, QMenu* controlMenu);
    // Opens a control's menu by its caret (the list's current row, the editor's cursor), as the menu key
    // does; Shift+F10 comes here.
    void PopupFromKeyboard(QMenu* controlMenu);
    // Drops a menu down from a tool button.
    static void DropDown(QMenu* menu, QToolButton* button);

private:
    void CreateMenus(const WindowCommands& commands);

    Window m_window;
    QHash<QMenu*, QList<QAction*>> m_menuCommands; // the commands each popup menu shows
};

} // namespace kopix
