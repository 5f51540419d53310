// How rows are drawn: the highlight rules, selected rows, no "...", the focus frame, the row height.
#include "support/KopixFixture.h"

#include "core/Contrast.h"
#include "mainwin/DocumentListView.h"
#include "mainwin/Fonts.h"
#include "mainwin/Icons.h"
#include "mainwin/LineDelegate.h"
#include "mainwin/ToolStrip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kopix;
using namespace kopix::test;
using namespace Qt::StringLiterals;

namespace {

// The helpers open a document with TI=0 and the list focused, then compare grabbed rows pixel for
// pixel or count the pixels that pass a colour test.
class Rendering : public KopixFixture {
protected:
    void open(const QByteArray& text) {
        writeFile(u"Kopix.ini"_s, "[LB]\r\nTI=0\r\n");
        start(writeFile(u"doc.txt"_s, text));
        window->LBox->setFocus();
        QApplication::processEvents();
    }
    QRect rowRect(int row) const { return window->LBox->visualRect(window->LBox->model()->index(row, 0)); }
    // Grabs just that row's rectangle from the viewport, as it is drawn now.
    QImage grabRow(int row) const { return window->LBox->viewport()->grab(rowRect(row)).toImage(); }
    // Counts the pixels of the image for which wanted returns true.
    static int countPixels(const QImage& image, const std::function<bool(QColor)>& wanted) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += wanted(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
    // The thresholds accept antialiased text edges that are still clearly blue, red or dark.
    static bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
    static bool isRed(QColor c) { return c.red() > 200 && c.blue() < 60 && c.green() < 60; }
    static bool isDark(QColor c) { return c.lightness() < 80; }
};

TEST_F(Rendering, RulesColourUnselectedRowsAndSelectedRowsShowTheHighlight) {
    open("http://example.com/\r\nplain text\r\nhttps://secure\r\n");
    // Rule 1 matches http with colour 0x00FF0000, rule 2 matches https with 0x000000FF; per the
    // comment the first is blue and the second red. The third rule is empty.
    changeSettings([](Settings& s) {
        s.rules = {HighlightRule{u"http"_s, 5, 0x00FF0000}, HighlightRule{u"https"_s, 0, 0x000000FF},
                   HighlightRule{}}; // blue, red
    });
    // Repainted, so the grabs use the new rules.
    window->LBox->viewport()->update();

    EXPECT_GT(countPixels(grabRow(0), isBlue), 0) << "rule 1: blue";
    EXPECT_EQ(countPixels(grabRow(0), isRed), 0);
    // Row 2 starts with https, which also starts with http; the later rule's colour is the one
    // drawn.
    EXPECT_GT(countPixels(grabRow(2), isRed), 0) << "rule 2 also matches rule 1 and wins";
    EXPECT_EQ(countPixels(grabRow(2), isBlue), 0);
    // The plain row is drawn in the ordinary dark text colour, with neither rule colour.
    EXPECT_GT(countPixels(grabRow(1), isDark), 0);
    EXPECT_EQ(countPixels(grabRow(1), isBlue) + countPixels(grabRow(1), isRed), 0);

    window->LBox->selectionModel()->select(window->LBox->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect);
    const QImage selected = grabRow(0);
    const QColor highlight = window->LBox->palette().color(QPalette::Active, QPalette::Highlight);
    // Sampled 3 pixels in from the right edge, where no text is, so the colour is the row's
    // background.
    EXPECT_EQ(selected.pixelColor(selected.width() - 3, selected.height() / 2), highlight);
    // Once selected, the row drops its rule colour.
    EXPECT_EQ(countPixels(selected, isBlue), 0) << "no rule on a selected row";
}

// A dark desktop theme: the default blue http rule would stand out from the list by 1.5:1, and the menu's
// dark grey lines not at all. Both are drawn readable, and the stored colour stays as it was.
TEST_F(Rendering, UnderADarkThemeRulesAndPicturesStayReadable) {
    // The current palette is kept to be put back.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // The roles of a dark theme: dark backgrounds and light text.
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                       {QPalette::Base, QColor(0x2a, 0x2a, 0x2a)},
                                       {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                       {QPalette::Light, QColor(0x50, 0x50, 0x50)},
                                       {QPalette::Text, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::WindowText, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::ButtonText, QColor(0xee, 0xee, 0xee)}})
        dark.setColor(role, colour);
    QApplication::setPalette(dark);
    // The guard puts the light palette back even when an ASSERT ends the test early.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
    // Sample.txt in the program folder gives the first run a line that the http rule matches.
    writeFile(u"Sample.txt"_s, "http://example.com/\r\n");
    start(); // a first run: the http rule in blue
    QApplication::processEvents();
    // The stored colour is still plain blue; only the drawing adjusts it.
    ASSERT_EQ(window->settings().rules[0].color, clBlue);

    const auto contrast = [](QColor a, QColor b) {
        return contrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
    };
    // The rule's blue, readable: the focus frame, in the text colour, is no part of it.
    const QColor base = dark.color(QPalette::Base);
    // The counted pixels must both lean to blue and reach ReadableContrast against the dark base.
    EXPECT_GT(countPixels(
                  grabRow(0),
                  [&](QColor c) { return c.blue() > c.red() + 40 && contrast(c, base) >= ReadableContrast; }),
              20);

    // The menu button's icon at 16 pixels must have enough light, opaque pixels.
    const QImage menu = window->menus().BtnMenu->icon().pixmap(16, 16).toImage();
    EXPECT_GT(countPixels(menu, [](QColor c) { return c.alpha() > 200 && c.lightness() > 200; }), 20)
        << "the menu's lines in the theme's text colour";
}

TEST_F(Rendering, SelectionKeepsItsColoursWhenAnotherWindowIsActive) {
    open("one\r\ntwo\r\n");
    window->LBox->selectionModel()->select(window->LBox->model()->index(1, 0),
                                           QItemSelectionModel::ClearAndSelect);
    QWidget other;
    other.show();
    // Another window takes the activation after the selection is made.
    QApplication::setActiveWindow(&other);
    const QImage row = grabRow(1);
    // Still the Active highlight, not the Inactive one.
    EXPECT_EQ(row.pixelColor(row.width() - 3, row.height() / 2),
              window->LBox->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(Rendering, WideRowIsDrawnWholeFromTwoPixelsWithoutEllipsis) {
    const QString wide = u"とても長い行はリストの右端で見えなくなるだけで、省略記号は付かない。"_s;
    open(wide.toUtf8() + "\r\n");
    // Focus is cleared, so no focus frame is drawn over the row.
    window->LBox->clearFocus();
    const QImage row = grabRow(0);

    // The expected row drawn by hand: the base colour, then the whole text in the text colour from
    // x=2, on the font's ascent line.
    QImage expected(row.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(window->LBox->palette().color(QPalette::Active, QPalette::Base));
    QPainter painter(&expected);
    painter.setFont(window->LBox->font());
    painter.setPen(window->LBox->palette().color(QPalette::Active, QPalette::Text));
    painter.drawText(QPointF(2, QFontMetrics(window->LBox->font()).ascent()), wide);
    painter.end();
    // The text is wider than the row, so a drawing with dots at the end would differ.
    EXPECT_GT(QFontMetrics(window->LBox->font()).horizontalAdvance(wide), row.width()) << "the row is wider";
    EXPECT_EQ(row.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

// A tab is drawn as the blank it is, not expanded to Qt's 80-pixel stops; a line of any length draws the
// same as its beginning.
TEST_F(Rendering, TabsAreNotExpandedAndALongLineDrawsLikeItsBeginning) {
    // Row 0 has one tab, row 1 one blank, row 2 three tabs between a and b.
    QByteArray lines = "a\tb\r\na b\r\na\t\t\tb\r\n";
    QByteArray longLine;
    // Row 3 grows to at least 2 MiB of words; row 4 is its first 400 bytes.
    for (int i = 0; longLine.size() < 2 * 1024 * 1024; ++i)
        longLine += "line " + QByteArray::number(i) + " ";
    lines += longLine + "\r\n" + longLine.first(400) + "\r\n";
    open(lines);
    window->LBox->clearFocus();
    EXPECT_EQ(grabRow(0), grabRow(1)) << "one tab, one blank";
    const QImage threeTabs = grabRow(2);
    // The rightmost column that holds any dark pixel, or -1 if none does.
    const int inkRight = [&] {
        for (int x = threeTabs.width() - 1; x >= 0; --x)
            for (int y = 0; y < threeTabs.height(); ++y)
                if (isDark(threeTabs.pixelColor(x, y)))
                    return x;
        return -1;
    }();
    // The bound is the 2-pixel left margin, the width of a, three blanks and b, and two pixels of
    // slack.
    EXPECT_LT(inkRight, 2 + QFontMetrics(window->LBox->font()).horizontalAdvance(u"a   b"_s) + 2)
        << "'b' stands three blanks after 'a', not at a tab stop";
    EXPECT_EQ(grabRow(3), grabRow(4)) << "what shows of a 2 MB line is its first part";
}

TEST_F(Rendering, EmptyListWithTheFocusShowsAFocusFrame) {
    open("");
    // The first document, being empty, shows three placeholder rows.
    ASSERT_EQ(window->LBox->model()->rowCount(), 3) << "the start document was empty: the placeholder shows";
    // A second empty document does give an empty list.
    window->OpenDocument(writeFile(u"empty.txt"_s, ""));
    ASSERT_EQ(window->LBox->model()->rowCount(), 0);
    window->LBox->setFocus();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->LBox->hasFocus());
    const QImage image = window->LBox->viewport()->grab().toImage();
    // The frame is dotted, so one of the first two pixels must be dark.
    EXPECT_TRUE(isDark(image.pixelColor(0, 0)) || isDark(image.pixelColor(1, 0)))
        << "the frame's dots run along the first row's top edge";
    // The inside of the empty list stays unpainted.
    EXPECT_FALSE(isDark(image.pixelColor(image.width() / 2, image.height() / 2)));
}

TEST_F(Rendering, RowHeightFollowsTheListFont) {
    open("a\r\nb\r\n");
    const int at11 = rowRect(0).height();
    // At the default size the row is exactly the font's height.
    EXPECT_EQ(at11, QFontMetrics(window->LBox->font()).height());
    QFont bigger = window->LBox->font();
    bigger.setPointSize(24);
    window->LBox->setFont(bigger);
    // RowHeight() is called after setting the font, so the rows take its new height.
    window->RowHeight();
    QApplication::processEvents();
    EXPECT_EQ(rowRect(0).height(), QFontMetrics(bigger).height());
    EXPECT_GT(rowRect(0).height(), at11);
    // Rows stay adjacent: a QRect's bottom is its last pixel, so the next row starts one below it.
    EXPECT_EQ(rowRect(1).top(), rowRect(0).bottom() + 1);
}

TEST_F(Rendering, BothToolBarsAreShadedFromLightAtTheTopToDarkerAtTheBottom) {
    open("a\r\n");
    for (ToolStrip* bar : {window->ToolBar1, window->ToolBar2}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        // Widened to the window, so there is bar area to the right of the buttons.
        bar->resize(window->width(), bar->height());
        const QImage image = bar->grab().toImage();
        // Right of the buttons, where only the bar itself shows.
        const int x = image.width() - 2;
        // The sample column must lie beyond four tool buttons' width.
        ASSERT_GT(x, 4 * TfC::ToolButtonSize.width());
        const QColor top = image.pixelColor(x, 0), bottom = image.pixelColor(x, image.height() - 1);
        // The shade runs top to bottom: more than 10 steps of lightness lighter at the top.
        EXPECT_GT(top.lightness(), bottom.lightness() + 10);
        // And it is flat across: two points 20 pixels apart on one line match.
        EXPECT_EQ(image.pixelColor(x - 20, image.height() / 2), image.pixelColor(x, image.height() / 2));
    }
}

TEST(LineDelegateFont, StyleBitsReplaceTheListFontsStyle) {
    QFont base;
    base.setBold(true);
    base.setItalic(true);
    // Underline alone on a bold italic base gives a font that is underlined but neither bold nor
    // italic.
    const QFont underline = styledFont(base, StyleUnderline);
    EXPECT_FALSE(underline.bold());
    EXPECT_FALSE(underline.italic());
    EXPECT_TRUE(underline.underline());
    const QFont all = styledFont(QFont(), StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
    EXPECT_TRUE(all.bold() && all.italic() && all.underline() && all.strikeOut());
}

TEST(DesignFont, AsksForTheNamedFaceOnlyWhereTheMachineHasIt) {
    // A face of this machine that is not among the Japanese faces asked for after it.
    QString installed;
    // The loop keeps the last family of this machine that the fallback list for a missing face
    // does not hold.
    for (const QString& family : QFontDatabase::families())
        if (!designFont(u"No Such Face For Kopix"_s).families().contains(family))
            installed = family;
    ASSERT_FALSE(installed.isEmpty());
    const struct {
        QString face;
        bool asked;
    } cases[] = {
        {installed, true},
        {u"No Such Face For Kopix"_s, false}, // Qt would look for it at every size, style and script
    };
    for (const auto& c : cases) {
        // designFont with a size of 14; the face comes first only when the machine has it.
        const QStringList families = designFont(c.face, 14).families();
        EXPECT_EQ(families.first() == c.face, c.asked) << families.join(u',').toStdString();
        // Whatever the face, IPAGothic is in the list.
        EXPECT_TRUE(families.contains(u"IPAGothic"_s)) << "the Japanese faces follow";
    }
}

// The command pictures come from the desktop's icon theme where it has them, and never from hicolor, the
// theme Qt falls back on without a desktop, which holds programs' icons only.
TEST(CommandPictures, ComeFromTheDesktopsIconThemeButNotFromHicolor) {
    // Two themes, kopixtest and hicolor, each with an edit-cut picture filled with pure green.
    QTemporaryDir icons;
    for (const char* theme : {"kopixtest", "hicolor"}) {
        QDir(icons.path()).mkpath(QLatin1String(theme) + u"/scalable/actions"_s);
        QFile index(icons.filePath(QLatin1String(theme) + u"/index.theme"_s));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=T\nDirectories=scalable/actions\n\n[scalable/actions]\nSize=16\n"
                    "Type=Scalable\nMinSize=8\nMaxSize=256\n");
        QFile cut(icons.filePath(QLatin1String(theme) + u"/scalable/actions/edit-cut.svg"_s));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                  "<rect width='16' height='16' fill='#00ff00'/></svg>");
    }
    // The current search paths and theme are kept to be restored at the end.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({icons.path()});
    // Samples the centre of the Cut picture at 16 pixels.
    const auto middle = [] { return lookUpImage(Image::Cut).pixmap(16, 16).toImage().pixelColor(8, 8); };
    QIcon::setThemeName(u"kopixtest"_s);
    EXPECT_EQ(middle(), QColor(0, 255, 0)) << "the theme's own";
    QIcon::setThemeName(u"hicolor"_s);
    // Under hicolor the picture is Kopix's own, not the green one.
    EXPECT_NE(middle(), QColor(0, 255, 0)) << "Kopix's own";
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

// Kopix's icon comes in each size X window icons are made in, from its own pictures.
TEST(ApplicationIcon, HasEachSizeOfAWindowIcon) {
    const QIcon icon = applicationIcon();
    // Each size must come back at exactly that size, with a centre that is not fully transparent.
    for (const int size : {16, 32, 64, 128}) {
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_GT(image.pixelColor(size / 2, size / 2).alpha(), 0) << size << ": drawn, not blank";
    }
}

} // namespace
