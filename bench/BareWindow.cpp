// The floor the game's start-up is measured against: a bare Qt window of the game's size, shown
// at once, with nothing drawn on it but its background. With --text it shows the menu's nine lines
// in the menu's faces, plain labels and nothing else: the floor of a window that must set that
// text. With --picture it shows a picture at its top left, drawn as a painter draws it by
// default, pixel for pixel at any scale: what the window tests hold beside the game where a
// compositor smooths every window at its scale.
//   bare_window [--text | --picture FILE]

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <cstring>

namespace {

void AddText(QWidget& window) {
    struct Line {
        const char* text;
        int pixels;
        bool bold;
        bool underline;
    };
    const Line lines[] = {
        {"Snake", 32, true, false},
        {"Äpfel machen lang, Bier macht kurz, Eis macht langsam", 9, false, false},
        {"Einzelspieler", 16, true, false},
        {"Mehrspieler", 16, true, false},
        {"Schwierigkeitsgrad", 16, true, false},
        {"einfach - normal - schwer", 9, false, false},
        {"normal", 9, false, true},
        {"Beenden", 16, true, false},
        {"Ein Spiel vom QuenbarSnake-Team · 2026", 9, false, false},
    };
    int y = 40;
    for (const Line& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), &window);
        QFont font;
        font.setFamilies({QStringLiteral("Trebuchet MS"), QStringLiteral("Open Sans")});
        font.setPixelSize(line.pixels);
        font.setBold(line.bold);
        font.setUnderline(line.underline);
        label->setFont(font);
        label->move(24, y);
        y += line.pixels + 8;
    }
}

// A label would draw its picture smoothed at a fractional scale.
class TPicture : public QWidget {
public:
    TPicture(const QString& file, QWidget* parent) : QWidget(parent), Image(file) {
        resize(Image.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Image); }

private:
    QImage Image;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(352, 272);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        AddText(window);
    if (argc > 2 && std::strcmp(argv[1], "--picture") == 0)
        new TPicture(QString::fromLocal8Bit(argv[2]), &window);
    window.show();
    return app.exec();
}
