/*
 * Builds every window command as a QAction owned by the window, from one table, then looks up the
 * single commands by object name to fill WindowCommands. Entries with a count expand into numbered
 * slot families (ActSI0 to ActSI9, ActF0 to ActF9, then ActSI10 to ActSI25). The function creates
 * these but does not store them in the struct, so their menus must find them by name. Table order
 * is creation order.
 */
#include "mainwin/WindowCommands.h"

#include "core/RecentFiles.h"
#include "mainwin/Icons.h"

#include <QAction>
#include <QWidget>

#include <optional>

namespace kopix {

namespace {

// One command, or (count > 0) a family of slot commands named `name` followed by first .. first+count-1.
struct ActionEntry {
    const char16_t* name;
    // A family's slots take this too, so each slot starts out captioned with its own name, such as
    // "ActF3".
    const char16_t* caption; // nullptr: the action's own name (the slots' caption until they are filled)
    // An empty string gives an empty QKeySequence, so the command has no key.
    const char* shortcut = "";
    std::optional<Image> image = std::nullopt;
    const char16_t* hint = u"";
    int first = 0;
    int count = 0;
};

// In the order the program lists its commands.
const ActionEntry actionTable[] = {
    {u"ActMenu", u"ActMenu", "", Image::Menu},
    {u"FileOpen", u"開く(&O)...", "Ctrl+O", Image::Open, u"開くダイアログ"},
    {u"ActNote", u"表示文書をメモ帳で出す(&M)", "F3", Image::Editor, u"表示文書をメモ帳で出す"},
    {u"ActRefresh", u"表示文書を読み直す(&R)", "F4", Image::Refresh, u"更新後の表示文書を読む"},
    {u"ActFolder", u"表示文書のフォルダを出す(&F)", "", std::nullopt, u"各種ファイル操作の実行"},
    {u"ActSelAll", u"すべての行を選択(&A)", "Ctrl+A", std::nullopt, u"すべてのコピー等"},
    {u"ActSettei", u"設定...(&T)", "", std::nullopt, u"表示の変更等"},
    {u"ActShukuGen", u"フォームの縮減⇔復元(&W)", "F2", Image::Shrink, u"フォームの大⇔小"},
    {u"ActHelp", u"ヘルプ(&H)", "F1", Image::Help},
    {u"ActSI", nullptr, "", std::nullopt, u"", 0, 10},
    {u"ActF", nullptr, "", std::nullopt, u"", 0, RecentFiles::Size},
    {u"ActExit", u"Kopix の終了(&X)", "", std::nullopt},
    {u"ActSI", nullptr, "", std::nullopt, u"", 10, 16},
    {u"ActSINasi", u"（なし）", "", std::nullopt},
    {u"ActFNasi", u"（なし）", "", std::nullopt},
    {u"EditSync", u"訂正開始時に戻す", "", Image::Revert, u"訂正開始時に戻す"},
    {u"EditUndo1", u"元に戻す(&U)", "Ctrl+Z", Image::Undo, u"直前の変更を元に戻す"},
    {u"EditCut1", u"切り取り(&T)", "Ctrl+X", Image::Cut, u"切り取り"},
    {u"EditCopy1", u"コピー(&C)", "Ctrl+C", Image::Copy, u"コピー"},
    {u"EditPaste1", u"貼り付け(&P)", "Ctrl+V", Image::Paste, u"貼り付け"},
    {u"EditDelete1", u"削除(&D)", "Del", Image::Delete, u"削除"},
    // Kopix's own additions, after the others.
    {u"ActFind", u"検索(&S)...", "Ctrl+F", std::nullopt, u"一覧の行を検索"},
};

} // namespace

WindowCommands makeWindowCommands(QWidget& window) {
    for (const ActionEntry& entry : actionTable) {
        const bool family = entry.count > 0;
        // std::max makes a single command (count 0) run once with slot = first = 0. For the entry
        // with first 10 and count 16, slot runs from 10 to 25.
        for (int slot = entry.first; slot < entry.first + std::max(entry.count, 1); ++slot) {
            const QString name =
                QString::fromUtf16(entry.name) + (family ? QString::number(slot) : QString());
            // The action's parent is the window, which owns and deletes it. The lookup below
            // relies on that parenting.
            auto* action = new QAction(entry.caption ? QString::fromUtf16(entry.caption) : name, &window);
            action->setObjectName(name);
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            if (entry.image)
                action->setIcon(imageIcon(*entry.image));
            // The hint is the tool buttons' text for a command; menus show none.
            action->setToolTip(QString::fromUtf16(entry.hint));
            // Only commands with a key become window actions, so their keys work wherever the
            // focus is in the window. Commands without a key are reached only through menus and
            // buttons.
            if (!action->shortcut().isEmpty())
                window.addAction(action);
        }
    }
    const auto named = [&window](const char* name) {
        // Only the window's direct children are searched, so same-named actions owned by deeper
        // widgets are never matched. A name not in the table yields nullptr.
        return window.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    WindowCommands c;
    c.ActMenu = named("ActMenu");
    c.FileOpen = named("FileOpen");
    c.ActNote = named("ActNote");
    c.ActRefresh = named("ActRefresh");
    c.ActFolder = named("ActFolder");
    c.ActSelAll = named("ActSelAll");
    c.ActSettei = named("ActSettei");
    c.ActShukuGen = named("ActShukuGen");
    c.ActHelp = named("ActHelp");
    c.ActExit = named("ActExit");
    c.ActFind = named("ActFind");
    c.EditSync = named("EditSync");
    c.EditUndo1 = named("EditUndo1");
    c.EditCut1 = named("EditCut1");
    c.EditCopy1 = named("EditCopy1");
    c.EditPaste1 = named("EditPaste1");
    c.EditDelete1 = named("EditDelete1");
    return c;
}

} // namespace kopix
