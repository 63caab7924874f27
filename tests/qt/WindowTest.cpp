#include "FormFixture.h"
#include "desktop/FaceMetrics.h"
#include "paint/TileNames.h"
#include "toolkit/Application.h"
#include "toolkit/Controls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {

std::vector<std::string> AllPictureNames() {
    std::vector<std::string> names = {"HINTERGRUND", "MENUEKOPF",    "DUMMY",
                                      "APFEL",       "KNUFFLO-BIER", "AYZBLOKK"};
    const std::pair<const char*, std::vector<const char*>> kinds[] = {
        {"SCHLANGENKOPF-", {"NS", "OW", "SN", "WO"}},
        {"SCHLANGENENDE-", {"NS", "OW", "SN", "WO"}},
        {"SCHLANGENSTUECK-",
         {"NO", "NS", "NW", "ON", "OS", "OW", "SN", "SO", "SW", "WN", "WO", "WS"}}};
    for (std::string_view skin : {YellowSkin, MagentaSkin, BlueSkin})
        for (const auto& [kind, pairs] : kinds)
            for (const char* letters : pairs)
                names.push_back(std::string(skin) + kind + letters);
    return names;
}

QSize SizeOf(const std::string& name) {
    if (name == "HINTERGRUND")
        return {352, 272};
    if (name == "MENUEKOPF")
        return {12, 7};
    return {16, 16};
}

bool Bluish(QRgb c) {
    return qBlue(c) > qRed(c) && qBlue(c) > 0x60;
}

// How many pixels of a box have exactly this colour.
int CountColour(const QImage& shot, QRect box, QColor colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += shot.pixel(x, y) == colour.rgb();
    return count;
}

// Where a label starts a caption, centred in its box, and the baseline it stands on.
QPoint TextOrigin(const TLabel& label, const QString& caption) {
    const QFontMetrics metrics(label.font());
    return {(label.width() - metrics.horizontalAdvance(caption)) / 2, Baseline(label.font())};
}

// What a label paints itself, on a transparent ground.
QImage Painted(TLabel& label) {
    QImage picture(label.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    label.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// The baseline under one letter of a transparent label's caption, as painted: the row below the
// letter's last row of ink with half coverage or more.
int MeasuredBaseline(TLabel& label, int letter) {
    const QImage picture = Painted(label);
    const QFontMetrics metrics(label.font());
    const QString& text = label.Caption();
    const int pen = TextOrigin(label, text).x() + metrics.horizontalAdvance(text.left(letter));
    const QRect ink = metrics.tightBoundingRect(text.mid(letter, 1)).translated(pen, 0);
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (qAlpha(picture.pixel(x, y)) >= 0x80)
                return y + 1;
    return -1;
}

// The box of every pixel a caption inks, in a label's font, from where the label starts it.
QRect InkBox(const TLabel& label, const QString& caption) {
    const int margin = label.height();
    QImage picture(label.size().grownBy(QMargins(margin, margin, margin, margin)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(label.font());
    painter.drawText(TextOrigin(label, caption) + QPoint(margin, margin), caption);
    painter.end();
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                ink |= QRect(x - margin, y - margin, 1, 1);
    return ink;
}

// The red of a box of a shot, summed along each of its rows, or each of its columns.
std::vector<int> InkProfile(const QImage& shot, QRect box, bool rows) {
    std::vector<int> sums(rows ? box.height() : box.width());
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            sums[rows ? y : x] += qRed(shot.pixel(box.left() + x, box.top() + y));
    return sums;
}

// The shift, up to two pixels either way, that lays one profile best over the other.
int BestShift(const std::vector<int>& from, const std::vector<int>& to) {
    int best = 0;
    long least = std::numeric_limits<long>::max();
    for (int shift : {0, -1, 1, -2, 2}) {
        long apart = 0;
        for (int i = 0; i < int(from.size()); ++i) {
            const int j = i + shift;
            apart += std::abs(from[i] - (j >= 0 && j < int(to.size()) ? to[j] : 0));
        }
        if (apart < least) {
            least = apart;
            best = shift;
        }
    }
    return best;
}

} // namespace

TEST(Pictures, AllLoadByNameAs24BitBitmapsOfTheirSize) {
    const auto names = AllPictureNames();
    // The pictures stored are exactly those the game asks for: none is missing, and the checks
    // below reach every one.
    std::vector<std::string> files;
    for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files))
        files.push_back(QFileInfo(file).completeBaseName().toStdString());
    std::vector<std::string> asked = names;
    std::ranges::sort(files);
    std::ranges::sort(asked);
    EXPECT_EQ(files, asked);
    for (const auto& name : names) {
        const QResource stored(QString::fromStdString(":/pictures/" + name + ".bmp"));
        ASSERT_TRUE(stored.isValid()) << name;
        EXPECT_EQ(stored.compressionAlgorithm(), QResource::NoCompression) << name;
        const QByteArray bytes = stored.uncompressedData();
        ASSERT_GE(bytes.size(), 54) << name;
        EXPECT_EQ(bytes[28], 24) << name << " is stored with 24 bits per pixel";
        const QImage picture = LoadPicture(name);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), SizeOf(name)) << name;
        EXPECT_EQ(picture.format(), QImage::Format_RGB888) << name;
    }
    EXPECT_TRUE(LoadPicture("SCHLANGENKOPF-NO").isNull());
    EXPECT_TRUE(LoadPicture("").isNull());
}

TEST(Pictures, BoardFrameIsMadeOfTheBlueBodyPieces) {
    const QImage board = LoadPicture("HINTERGRUND");
    const QImage dummy = LoadPicture("DUMMY");
    const auto tileAt = [&](int cx, int cy) { return board.copy(cx * 16, cy * 16, 16, 16); };
    EXPECT_EQ(tileAt(0, 0), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-OS"));
    EXPECT_EQ(tileAt(21, 0), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-SW"));
    EXPECT_EQ(tileAt(0, 16), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-NO"));
    EXPECT_EQ(tileAt(21, 16), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-NW"));
    EXPECT_EQ(tileAt(7, 0), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-OW"));
    EXPECT_EQ(tileAt(7, 16), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-OW"));
    EXPECT_EQ(tileAt(0, 9), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-NS"));
    EXPECT_EQ(tileAt(21, 9), LoadPicture("AYZBLOKK-SCHLANGENSTUECK-NS"));
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 15; ++y)
            ASSERT_EQ(tileAt(x, y), dummy) << x << "," << y;
}

// The window's icon is read without guessing its format; it is the apple of the stored files all
// the same, in each of their sizes.
TEST(Pictures, IconHoldsTheAppleInEachSize) {
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize size : sizes) {
        const QImage stored(QStringLiteral(":/icon/icon-%1.png").arg(size.width()));
        ASSERT_FALSE(stored.isNull()) << size.width();
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  stored.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << size.width();
    }
}

// A window that notes, at its first paint and at each key or click, whether the application had
// its icon then.
class TIconWatch final : public QWidget {
public:
    std::optional<bool> IconAtFirstPaint;
    std::vector<bool> IconAtInput;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!IconAtFirstPaint)
            IconAtFirstPaint = HasIcon();
    }
    void keyPressEvent(QKeyEvent*) override { IconAtInput.push_back(HasIcon()); }
    void mousePressEvent(QMouseEvent*) override { IconAtInput.push_back(HasIcon()); }

private:
    static bool HasIcon() { return !QApplication::windowIcon().isNull(); }
};

// Polls until the application has an icon, for at most a generous while.
bool AwaitIcon() {
    QElapsedTimer waited;
    waited.start();
    while (QApplication::windowIcon().isNull() && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !QApplication::windowIcon().isNull();
}

// The icon waits for the first frame, and is there, the apple in each size, right after it.
TEST(Pictures, IconComesRightAfterTheFirstFrame) {
    QApplication::setWindowIcon(QIcon());
    TIconWatch window;
    SetIconAfterFirstFrame();
    window.show();
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "set before the event loop ran";
    ASSERT_TRUE(AwaitIcon()) << "no icon 10 s after the window showed; first paint "
                             << (window.IconAtFirstPaint ? "seen" : "never seen");
    ASSERT_TRUE(window.IconAtFirstPaint) << "icon set before any paint";
    EXPECT_FALSE(*window.IconAtFirstPaint) << "the icon was decoded before the first frame";
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), ApplicationIcon().availableSizes());
    QApplication::setWindowIcon(QIcon());
}

// A key or a click that comes before the first frame finds the icon set all the same.
TEST(Pictures, InputBeforeTheFirstFrameFindsTheIcon) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    for (QEvent* input : {static_cast<QEvent*>(&key), static_cast<QEvent*>(&click)}) {
        QApplication::setWindowIcon(QIcon());
        TIconWatch window;
        SetIconAfterFirstFrame();
        QCoreApplication::sendEvent(&window, input);
        ASSERT_EQ(window.IconAtInput.size(), 1u) << input->type();
        EXPECT_TRUE(window.IconAtInput.front()) << "no icon at event " << input->type();
        EXPECT_FALSE(window.IconAtFirstPaint) << "painted, so the test proves nothing";
        QApplication::setWindowIcon(QIcon());
    }
}

// A caption set later stands where the same caption given at the start does: centred in its box.
TEST(Labels, ANewCaptionIsCentredAsAFirstOneIs) {
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(32);
    font.setBold(true);
    const QRect box(0, 0, 320, 40);
    const QString caption = QStringLiteral("spieler 1 gewinnt");
    TLabel first(nullptr, box, caption, font, Qt::yellow);
    TLabel later(nullptr, box, QStringLiteral("game over"), font, Qt::yellow);
    later.SetCaption(caption);
    first.SetTransparent(false);
    later.SetTransparent(false);
    const QImage expected = first.grab().toImage();
    EXPECT_GT(CountColour(expected, box, Qt::yellow), 100) << "the caption drew nothing";
    EXPECT_TRUE(later.grab().toImage() == expected) << "the later caption stands elsewhere";
}

using Window = FormTest;

TEST_F(Window, OpensFixedWithItsCaptionAndTheMenuOverTheBoard) {
    WriteIni(QuietIni());
    Start();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("vorlixSnake & vorlixTangle"));
    EXPECT_EQ(Form->size(), QSize(352, 272));
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Messages.empty());

    const QImage shot = Shot();
    for (int x = 0; x < BoardColumns; ++x) {
        EXPECT_TRUE(Bluish(shot.pixel(x * 16 + 8, 8))) << "top frame " << x;
        EXPECT_TRUE(Bluish(shot.pixel(x * 16 + 8, 16 * 16 + 8))) << "bottom frame " << x;
    }
    for (int y = 0; y < BoardRows; ++y) {
        EXPECT_TRUE(Bluish(shot.pixel(8, y * 16 + 8))) << "left frame " << y;
        EXPECT_TRUE(Bluish(shot.pixel(21 * 16 + 8, y * 16 + 8))) << "right frame " << y;
    }
    // The panel covers the playing area in black; only its captions and the logo are coloured.
    const QRect play(16, 16, 320, 240);
    EXPECT_GT(CountColour(shot, play, Qt::black), 320 * 240 * 3 / 4);
    const int red =
        CountColour(shot, Form->Label10->geometry().translated(16, 16), MenuSelectedColor);
    EXPECT_GT(red, 20) << "Einzelspieler is red";
    EXPECT_EQ(CountColour(shot, play, MenuSelectedColor), red) << "and nothing else is";
    EXPECT_EQ(Form->Label1->FontColor(), QColor(0xFF, 0xC0, 0x00));
    EXPECT_TRUE(Form->Label11->isHidden());
    EXPECT_FALSE(Form->Timer1.Enabled() || Form->Timer2.Enabled() || Form->Timer3.Enabled());
}

// Its client area stands in the middle of the screen's free area, where the window is made.
TEST_F(Window, OpensInTheMiddleOfTheScreen) {
    WriteIni(QuietIni());
    Start();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPoint middle = screen->availableGeometry().center();
    const QRect area = Form->geometry();
    EXPECT_LE(std::abs(area.center().x() - middle.x()), 1) << area.x() << "," << area.y();
    EXPECT_LE(std::abs(area.center().y() - middle.y()), 1) << area.x() << "," << area.y();
}

TEST_F(Window, DifficultyMarksSitOverTheirWords) {
    WriteIni(QuietIni());
    Start();
    const QFontMetrics metrics(Form->Label5->font());
    const int lineLeft =
        Form->Label5->x() +
        (Form->Label5->width() - metrics.horizontalAdvance(Form->Label5->Caption())) / 2;
    const std::pair<TLabel*, const char*> marks[] = {
        {Form->Label7, ""}, {Form->Label8, "einfach - "}, {Form->Label9, "einfach - normal - "}};
    for (const auto& [mark, before] : marks) {
        EXPECT_EQ(mark->x(), lineLeft + metrics.horizontalAdvance(QString::fromUtf8(before)));
        EXPECT_EQ(mark->y(), Form->Label5->y());
        EXPECT_EQ(mark->width(), metrics.horizontalAdvance(mark->Caption()));
        EXPECT_TRUE(mark->font().underline());
    }
    // The whole level line fits inside its box.
    EXPECT_LE(metrics.horizontalAdvance(Form->Label5->Caption()), Form->Label5->width());

    // Shown alone, a mark paints its word where the plain line has it, to the pixel either way.
    // The line sets its glyphs at fractions of a pixel and the mark at its whole-pixel edge, so
    // their antialiased pixels differ; what is compared is how the ink lies along the rows and
    // the columns above the baseline.
    for (const auto& [mark, before] : marks)
        mark->hide();
    const QImage plain = Shot();
    const int baseline = Baseline(Form->Label5->font());
    for (const auto& [mark, before] : marks) {
        mark->show();
        const QImage shot = Shot();
        const QRect word(mark->mapTo(Form.get(), QPoint()), QSize(mark->width(), baseline));
        for (bool rows : {true, false})
            EXPECT_EQ(BestShift(InkProfile(plain, word, rows), InkProfile(shot, word, rows)), 0)
                << mark->Caption().toStdString() << (rows ? " rows" : " columns");
        mark->hide();
    }
}

// Whatever face stands in, a caption's baseline lies where the named face's ascent puts it,
// 1923 / 2048 of the size below the top of its box. It is measured under letters that stand flat
// on the line: their base ends on a pixel edge, so the last row of strong ink lies just above
// the baseline, exactly. Half coverage passes over the faint antialiased pixels of neighbouring
// round letters, whose overshoot below the line is well under half a pixel.
TEST_F(Window, CaptionsStandOnTheNamedFacesBaseline) {
    WriteIni(QuietIni());
    Start();
    const struct {
        TLabel* Label;
        int Letter;
        int Pixels;
        int Baseline;
    } cases[] = {
        {Form->Label5, 2, 9, 8},    // "n" of "einfach - normal - schwer"
        {Form->Label12, 0, 9, 8},   // "E" of "Ein Spiel vom ..."
        {Form->Label6, 0, 16, 15},  // "B" of "Beenden"
        {Form->Label10, 0, 16, 15}, // "E" of "Einzelspieler"
        {Form->Label1, 1, 32, 30},  // "n" of "Snake"
        {Form->Label11, 2, 32, 30}, // "m" of "game over"
    };
    for (const auto& c : cases) {
        const std::string caption = c.Label->Caption().toStdString();
        ASSERT_EQ(c.Label->font().pixelSize(), c.Pixels) << caption;
        EXPECT_EQ(MeasuredBaseline(*c.Label, c.Letter), c.Baseline) << caption;
    }
}

TEST_F(Window, CaptionsFitTheirBoxes) {
    WriteIni(QuietIni());
    Start();
    for (const char* result :
         {"game over", "unentschieden", "spieler 1 gewinnt", "spieler 2 gewinnt"})
        EXPECT_LE(QFontMetrics(Form->Label11->font()).horizontalAdvance(QString::fromUtf8(result)),
                  Form->Label11->width())
            << result;
    for (TLabel* label : {Form->Label2, Form->Label4, Form->Label10, Form->Label12})
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->Caption()), label->width())
            << label->Caption().toStdString();

    // No ink is cut off at a box: every caption, underline and descenders too, inks only pixels
    // inside its label's box. The ink is painted rather than taken from the font's bounding
    // boxes, which round a glyph set at a fraction of a pixel out by a whole one.
    const auto expectInkInside = [](const TLabel& label, const QString& caption) {
        const QRect ink = InkBox(label, caption);
        EXPECT_TRUE(label.rect().contains(ink))
            << caption.toStdString() << ": ink " << ink.left() << ".." << ink.right() << " x "
            << ink.top() << ".." << ink.bottom() << " in a box of " << label.width() << " x "
            << label.height();
    };
    int labels = 0;
    for (const QWidget* control : Form->findChildren<const QWidget*>())
        if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            ++labels;
            if (label != Form->Label11)
                expectInkInside(*label, label->Caption());
        }
    EXPECT_EQ(labels, 12);
    for (const char* result :
         {"game over", "unentschieden", "spieler 1 gewinnt", "spieler 2 gewinnt"})
        expectInkInside(*Form->Label11, QString::fromUtf8(result));
}
