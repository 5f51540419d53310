/*
 * Carries the window's and the Kopix options between a ProfileFile and StoredSettings.
 * readSettings reads sections fC, AA, LB, FL and Memotyo plus the Kopix section, bounding sizes
 * and font size and moving recent files and the editor path from the stored program folder to
 * wDirS. writeSettings writes them to fC, LB, FL, Memotyo and the Kopix section. isFirstRun checks
 * whether any exit section exists yet. readKopixSettings drops unrecognised values, listing them
 * as "key=value" when rejected is given.
 */
#include "core/AppSettings.h"

#include "core/PathRules.h"
#include "core/ProfileFile.h"
#include "core/ProfileInt.h"
#include "core/RecentFiles.h"

#include <algorithm>
#include <iterator>

namespace kopix {

namespace {

// Builds a rule's key from its letter and number: 'K' and 3 give "K3".
QString ruleKey(char16_t letter, int rule) {
    return QString(QChar(letter)) + QString::number(rule);
}

// The sections of the window's own settings, read at start and written at exit.
constexpr const char16_t* ExitSections[] = {u"fC", u"AA", u"LB", u"FL", u"Memotyo"};

} // namespace

StoredSettings readSettings(const ProfileFile& ini, const StartupDefaults& defaults, const QString& wDirS,
                            const std::function<bool(const QString&)>& fileExists, bool followProgramFolder,
                            QStringList* rejected) {
    StoredSettings s;
    // The size comes from a hand-made AA section only; what the program writes at exit goes to fC.
    s.width = std::max(readProfileInt(ini, u"AA", u"A_W", defaults.outerWidth), defaults.minimumWidth);
    s.height = std::max(readProfileInt(ini, u"AA", u"A_H", defaults.outerHeight), defaults.minimumHeight);
    s.left = readProfileInt(ini, u"fC", u"A_L", 20);
    s.top = readProfileInt(ini, u"fC", u"A_T", 20);
    s.topIndex = readProfileInt(ini, u"LB", u"TI", 0);
    s.listFontSize = readProfileInt(ini, u"LB", u"FS", defaults.fontSize);
    // An out-of-range size falls back to the default rather than to the nearest limit.
    if (s.listFontSize < MinListFontSize || s.listFontSize > MaxListFontSize)
        s.listFontSize = defaults.fontSize;
    // Keys are numbered from 1 in the file, while the array starts at 0.
    for (int n = 1; n <= RuleCount; ++n) {
        HighlightRule& rule = s.rules[size_t(n - 1)];
        rule.prefix = ini.readString(u"LB", ruleKey(u'K', n), u"");
        // Only the low byte of the stored number is kept as the style.
        rule.style = quint8(readProfileInt(ini, u"LB", ruleKey(u'S', n), defaults.fontStyle) & 0xFF);
        rule.color = readProfileInt(ini, u"LB", ruleKey(u'C', n), defaults.fontColor);
    }
    s.programFolder = ini.readPath(u"FL", u"FD");
    // An installed copy never moves: its paths are compared with themselves.
    const QString fromFolder = followProgramFolder ? s.programFolder : storedProgramFolder(wDirS);
    // Recent files are read one key at a time, F0, F1 and on, as the relocation asks for index k.
    s.recentFiles =
        relocateRecentFiles([&ini](int k) { return ini.readPath(u"FL", QString(u"F" + QString::number(k))); },
                            fromFolder, wDirS, fileExists);
    s.editorPath = relocateEditorPath(ini.readPath(u"Memotyo", u"Notepad"), fromFolder, wDirS);
    s.kopix = readKopixSettings(ini, rejected);
    return s;
}

void writeSettings(ProfileFile& ini, const StoredSettings& s) {
    ini.writeString(u"fC", u"A_W", profileIntText(s.width));
    ini.writeString(u"fC", u"A_H", profileIntText(s.height));
    ini.writeString(u"fC", u"A_L", profileIntText(s.left));
    ini.writeString(u"fC", u"A_T", profileIntText(s.top));
    ini.writeString(u"LB", u"TI", profileIntText(s.topIndex));
    ini.writeString(u"LB", u"FS", profileIntText(s.listFontSize));
    for (int n = 1; n <= RuleCount; ++n) {
        const HighlightRule& rule = s.rules[size_t(n - 1)];
        ini.writeString(u"LB", ruleKey(u'K', n), rule.prefix);
        ini.writeString(u"LB", ruleKey(u'S', n), profileIntText(rule.style));
        ini.writeString(u"LB", ruleKey(u'C', n), profileIntText(rule.color));
    }
    // The folder goes out in its stored form, as storedProgramFolder gives it.
    ini.writePath(u"FL", u"FD", storedProgramFolder(s.programFolder));
    // Every slot is written; QStringList::value gives an empty string past the list's end, so an
    // older longer list is overwritten.
    for (int k = 0; k < RecentFiles::Size; ++k)
        ini.writePath(u"FL", QString(u"F" + QString::number(k)), s.recentFiles.value(k));
    ini.writePath(u"Memotyo", u"Notepad", s.editorPath);
    writeKopixSettings(ini, s.kopix);
}

HighlightRule firstRunRule() {
    return HighlightRule{QStringLiteral("http"), quint8(StyleBold | StyleUnderline), clBlue};
}

bool isFirstRun(const ProfileFile& ini) {
    // A settings file there that could not be read is the user's all the same.
    if (ini.readFailed())
        return false;
    // One of these sections being present is enough to make it not a first run.
    return std::none_of(std::begin(ExitSections), std::end(ExitSections),
                        [&ini](const char16_t* section) { return ini.hasSection(QStringView(section)); });
}

KopixSettings readKopixSettings(const ProfileFile& ini, QStringList* rejected) {
    KopixSettings s;
    const auto reject = [rejected](QStringView key, const QString& value) {
        if (rejected)
            rejected->append(key + u'=' + value);
    };
    const QString pasteInto = ini.readString(KopixSection, u"PasteInto", u"").trimmed();
    // Only "1" and "0" are recognised after trimming; anything else non-empty is rejected and the
    // default stays.
    if (pasteInto == u"1")
        s.pasteInto = true;
    else if (!pasteInto.isEmpty() && pasteInto != u"0")
        reject(u"PasteInto", pasteInto);
    // Written by hand as "ctrl + shift + v" it is still the same key.
    QString pasteKey = ini.readString(KopixSection, u"PasteKey", u"");
    // Every space goes, so "ctrl + shift + v" becomes "ctrl+shift+v" before the case-insensitive
    // match.
    pasteKey.remove(u' ');
    if (!pasteKey.isEmpty()) {
        const auto known =
            std::find_if(PasteKeyTexts.begin(), PasteKeyTexts.end(), [&](const char16_t* text) {
                return pasteKey.compare(QString::fromUtf16(text), Qt::CaseInsensitive) == 0;
            });
        // The list's own spelling is kept, whatever case the file used.
        if (known != PasteKeyTexts.end())
            s.pasteKey = QString::fromUtf16(*known);
        else
            reject(u"PasteKey", pasteKey);
    }
    // The global key is taken as written, only trimmed, with no check.
    s.globalKey = ini.readString(KopixSection, u"GlobalKey", u"").trimmed();
    return s;
}

void writeKopixSettings(ProfileFile& ini, const KopixSettings& s) {
    // A file without the Kopix section gets none added while the options are all defaults.
    if (!ini.hasSection(KopixSection) && s == KopixSettings{})
        return;
    ini.writeString(KopixSection, u"PasteInto", s.pasteInto ? u"1" : u"0");
    ini.writeString(KopixSection, u"PasteKey", s.pasteKey);
    ini.writeString(KopixSection, u"GlobalKey", s.globalKey);
}

} // namespace kopix
