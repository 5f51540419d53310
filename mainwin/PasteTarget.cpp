/*
 * Handles the key that calls Kopix from anywhere on the desktop, and the paste into the window the
 * user came from after a copy. apply takes the settings: it falls back to Ctrl+V as the paste key,
 * gives back any key taken before, checks the new key's text and asks the session to grab it.
 * follow starts tracking the active window at most once, and afterCopy and globalKeyPressed both
 * rely on it to find the previous window. Keys travel as PortableText strings, read back with
 * QKeySequence.
 */
#include "mainwin/PasteTarget.h"

#include "mainwin/StatusPanel.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeySequence>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace kopix {

namespace {

// Shown by afterCopy both when the active window cannot be followed and when no previous window is
// known.
const QString NoActiveWindowNote = QStringLiteral("元のウィンドウが分からないため、貼り付けません");

// Keys every program pastes, copies, cuts, undoes or selects with (terminals with Shift): taken on the whole
// desktop, they would reach no program any more.
constexpr QKeyCombination EditingKeys[] = {
    Qt::CTRL | Qt::Key_V,
    Qt::CTRL | Qt::Key_C,
    Qt::CTRL | Qt::Key_X,
    Qt::CTRL | Qt::Key_Z,
    Qt::CTRL | Qt::Key_A,
    Qt::SHIFT | Qt::Key_Insert,
    Qt::CTRL | Qt::Key_Insert,
    Qt::SHIFT | Qt::Key_Delete,
    Qt::CTRL | Qt::SHIFT | Qt::Key_V,
    Qt::CTRL | Qt::SHIFT | Qt::Key_C,
};

// An exact match, modifiers included: Alt+V or Ctrl+Alt+V is not an editing key, Ctrl+V is.
bool isEditingKey(QKeyCombination key) {
    return std::find(std::begin(EditingKeys), std::end(EditingKeys), key) != std::end(EditingKeys);
}

QString keyText(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

} // namespace

PasteTarget::PasteTarget(Platform& platform, QWidget& window, StatusPanel& notes,
                         std::function<void(const QString&)> warn, QObject* parent)
    : QObject(parent), m_platform(platform), m_window(window), m_notes(notes), m_warn(std::move(warn)) {}

// Only a single chord is accepted: "Ctrl+K, Ctrl+V" counts two and is refused, as is a bare
// modifier or an unknown key. Shift alone is not enough of a modifier: "Shift+A" is refused, "F5"
// and "Shift+F5" pass, "Ctrl+V" is refused as an editing key.
std::optional<QKeyCombination> PasteTarget::globalKeyOf(const QString& text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination key = sequence[0];
    const int code = key.key();
    if (code == Qt::Key_unknown || code == Qt::Key_Control || code == Qt::Key_Shift || code == Qt::Key_Alt ||
        code == Qt::Key_Meta || code == Qt::Key_AltGr)
        return std::nullopt;
    const bool withModifier =
        key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool functionKey = code >= Qt::Key_F1 && code <= Qt::Key_F35;
    if ((!withModifier && !functionKey) || isEditingKey(key))
        return std::nullopt;
    return key;
}

// Empty text means no key at all and counts as usable; the reason only tells an editing key apart
// from a key lacking Ctrl, Alt or Meta.
bool PasteTarget::usableGlobalKey(const QString& text, QString* reason) {
    if (text.isEmpty() || globalKeyOf(text))
        return true;
    if (reason) {
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        *reason = sequence.count() == 1 && isEditingKey(sequence[0])
                      ? tr("どのプログラムでも貼り付けやコピー、取り消しに使うキーです。")
                      : tr("Ctrl、Alt、Windows キーを添えてください。");
    }
    return false;
}

bool PasteTarget::isUsableGlobalKey(const QString& text, QString* message) {
    QString reason;
    if (usableGlobalKey(text, &reason))
        return true;
    if (message)
        *message = tr("「%1」は Kopix を呼び出すキーにできません。\r\n%2").arg(text, reason);
    return false;
}

// The session's probe runs only when the text check passed; why holds the reason from whichever
// check failed, prefixed with the key's text.
bool PasteTarget::acceptsGlobalKey(QKeyCombination key, QString* reason) {
    QString why;
    if (usableGlobalKey(keyText(key), &why) && m_platform.session().probeGlobalKey(key, &why))
        return true;
    if (reason)
        *reason = tr("%1：%2").arg(keyText(key), why);
    return false;
}

// Only the first chord of pasteKey is used. Following starts before the unchanged-key return, so
// turning on pasteInto alone still tracks windows.
void PasteTarget::apply(const KopixSettings& settings) {
    m_pasteInto = settings.pasteInto;
    const QKeySequence pasteKey = QKeySequence::fromString(settings.pasteKey, QKeySequence::PortableText);
    m_pasteKey = pasteKey.isEmpty() ? QKeyCombination(Qt::ControlModifier, Qt::Key_V) : pasteKey[0];
    if (m_pasteInto || !settings.globalKey.isEmpty())
        follow();
    if (settings.globalKey == m_globalKey)
        return;
    m_globalKey = settings.globalKey;
    // The key taken before is given back in any case.
    if (m_keyTaken)
        m_platform.session().grabGlobalKey(QKeyCombination(), {}, {});
    m_keyTaken = false;
    if (m_globalKey.isEmpty())
        return;
    if (QString problem; !isUsableGlobalKey(m_globalKey, &problem)) {
        m_warn(problem);
        return;
    }
    // Safe to dereference: the text is not empty and passed isUsableGlobalKey, so globalKeyOf
    // found a key.
    const QKeyCombination key = *globalKeyOf(m_globalKey);
    if (!m_platform.session().abilities().globalKey) {
        m_warn(tr("このデスクトップでは %1 で Kopix を呼び出せません。\r\n"
                  "ほかのプログラムの前で押されたキーを、デスクトップが Kopix に渡しません。")
                   .arg(keyText(key)));
        return;
    }
    // Called by the session after a layout switch; taken tells whether the key is still held, and
    // only a loss is noted, in the status panel rather than a warning box.
    const auto layoutChanged = [this, key](bool taken, const QString& problem) {
        // The user switched the keyboard's layout, and the key is not to be had in the new one.
        if (!taken)
            m_notes.showNote(
                tr("今のキー配列では %1 で Kopix を呼び出せません。%2").arg(keyText(key), problem));
    };
    if (QString failure; !m_platform.session().grabGlobalKey(
            key, [this] { globalKeyPressed(); }, layoutChanged, &failure)) {
        m_warn(QStringLiteral("%1 を Kopix を呼び出すキーにできません。\r\n%2\r\n"
                              "設定の「貼り付け」ページで別のキーを選んでください。")
                   .arg(keyText(key), failure));
        return;
    }
    m_keyTaken = true;
}

// The first failure is remembered, so a desktop that cannot follow windows is never asked again.
bool PasteTarget::follow() {
    if (!m_following && !m_followFailed) {
        m_following = m_platform.session().followActiveWindow();
        m_followFailed = !m_following;
    }
    return m_following;
}

void PasteTarget::afterCopy() {
    if (!m_pasteInto)
        return;
    if (!m_platform.session().abilities().pasteIntoOtherWindows) {
        m_notes.showNote(tr("このデスクトップでは元のウィンドウに貼り付けられません"));
        return;
    }
    if (!follow()) {
        m_notes.showNote(NoActiveWindowNote);
        return;
    }
    const OtherWindow target = m_platform.session().previousWindow();
    if (target.isNull()) {
        m_notes.showNote(NoActiveWindowNote);
        return;
    }
    // The outcome arrives later through the callback; it reads m_pasteKey through this at that
    // time, so a later apply changes the key named in the note.
    m_platform.session().pasteInto(target, m_pasteKey, [this, notes = &m_notes](PasteOutcome outcome) {
        switch (outcome) {
        case PasteOutcome::Sent:
            break;
        case PasteOutcome::WindowGone:
            notes->showNote(QStringLiteral("元のウィンドウはもうないため、貼り付けません"));
            break;
        case PasteOutcome::NotActivated:
            notes->showNote(QStringLiteral("元のウィンドウが前に出ないため、貼り付けません"));
            break;
        case PasteOutcome::KeyNotOnLayout:
            notes->showNote(
                tr("今のキー配列には %1 のキーがないため、貼り付けません").arg(keyText(m_pasteKey)));
            break;
        }
    });
}

void PasteTarget::globalKeyPressed() {
    // Kopix in front (its window, or a dialog or box of it): back to where the user came from. Anywhere
    // else: Kopix to the front.
    if (!QApplication::activeWindow()) {
        m_platform.bringToFront(&m_window);
        return;
    }
    // When following is not possible the target stays null and only the note is shown.
    const OtherWindow target = follow() ? m_platform.session().previousWindow() : OtherWindow();
    if (target.isNull())
        m_notes.showNote(QStringLiteral("戻る先のウィンドウが分かりません"));
    else if (!m_platform.session().activateOtherWindow(target))
        m_notes.showNote(QStringLiteral("元のウィンドウはもうありません"));
}

} // namespace kopix
