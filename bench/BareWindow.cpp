// The floor the game's start-up is measured against: a bare Qt window of the game's size, shown
// at once, with nothing drawn on it but its background.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(352, 272);
    window.show();
    return app.exec();
}
