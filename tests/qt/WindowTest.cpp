#include "FormFixture.h"
#include "paint/TileNames.h"

#include <QResource>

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

} // namespace

TEST(Pictures, AllLoadByNameAs24BitBitmapsOfTheirSize) {
    const auto names = AllPictureNames();
    ASSERT_EQ(names.size(), 66u);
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

using Window = FormTest;

TEST_F(Window, OpensFixedWithItsCaptionAndTheMenuOverTheBoard) {
    WriteIni(QuietIni);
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

TEST_F(Window, DifficultyMarksSitOverTheirWords) {
    WriteIni(QuietIni);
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
}

TEST_F(Window, CaptionsFitTheirBoxes) {
    WriteIni(QuietIni);
    Start();
    for (const char* result :
         {"game over", "unentschieden", "spieler 1 gewinnt", "spieler 2 gewinnt"})
        EXPECT_LE(QFontMetrics(Form->Label11->font()).horizontalAdvance(QString::fromUtf8(result)),
                  Form->Label11->width())
            << result;
    for (TLabel* label : {Form->Label2, Form->Label4, Form->Label10, Form->Label12})
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->Caption()), label->width())
            << label->Caption().toStdString();
}
