#pragma once
// The real main window on the offscreen platform, on a manual clock, with its settings file in a
// folder of the test's own and its message boxes caught.

#include "tests/support/ManualClock.h"
#include "tests/support/QuietLevel.h"
#include "toolkit/Application.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Pictures.h"
#include "toolkit/Seams.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SetAppClock(&Clock);
        SetProgramDir(Dir.path());
        SetMessageBoxHook([this](const TMessage& m) {
            Messages.push_back(m);
            ShownBeforeWindow.push_back(Form == nullptr);
        });
    }

    void TearDown() override {
        Form.reset();
        SetMessageBoxHook({});
        SetProgramDir({});
        SetAppClock(nullptr);
    }

    QString IniPath() const { return Dir.filePath(QStringLiteral("Snake.ini")); }

    void WriteIni(const QByteArray& text) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    }

    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Creates and shows the window; the random source is seeded for a repeatable game.
    void Start(uint64_t seed = 1) {
        Form = std::make_unique<TForm1>();
        Unit1::Random.Seed(seed);
        Form->show();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Form.get(), key, modifiers);
    }

    void Advance(uint64_t ms) { Clock.Advance(ms); }

    // The menu shows, with no caption over the board and no timer running.
    bool InMenu() const {
        return !Form->Panel1->isHidden() && Form->Label11->isHidden() && !Form->Timer1.Enabled() &&
               !Form->Timer2.Enabled() && !Form->Timer3.Enabled();
    }

    QImage Shot() const { return Form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // True when the cell of a screenshot shows exactly the named picture.
    static bool CellShows(const QImage& shot, TCellPos cell, std::string_view tile) {
        const QImage picture = LoadPicture(tile);
        if (picture.isNull())
            return false;
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x)
                if (shot.pixel(cell.X * TileSize + x, cell.Y * TileSize + y) != picture.pixel(x, y))
                    return false;
        return true;
    }

    TManualClock Clock;
    QTemporaryDir Dir;
    std::vector<TMessage> Messages;
    std::vector<bool> ShownBeforeWindow;
    std::unique_ptr<TForm1> Form;
};
