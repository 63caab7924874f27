#pragma once
// What the fault tests share: the real window started on a settings file of the test's making,
// rounds played on it, and a way for root to be bound by file modes as a player is.

#include "FormFixture.h"

#include <chrono>
#include <cstring>
#include <linux/capability.h>
#include <random>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

using Unit1::Difficulty;
using Unit1::Feld;
using Unit1::Wurm;
using Unit1::Wurm2;

inline constexpr TDifficulty NoValues{-1, -1, -1, -1, -1, -1, -1, -1, -1};

// Start-up, with a settings file of any size, stays well inside this even under the sanitizers.
inline constexpr auto StartBound = std::chrono::seconds(2);

inline const QString MissingCaption = QStringLiteral("Error 19: Major Problem");

inline QByteArray RandomBytes(size_t size, uint64_t seed) {
    std::mt19937_64 rng(seed);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// Writes the file with exactly these bytes.
inline void Store(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Short key lines filling about size bytes.
inline QByteArray ManyLines(size_t size) {
    return QByteArray("k=1\n").repeated(static_cast<qsizetype>(size / 4));
}

inline bool SameLevel(const TDifficulty& a, const TDifficulty& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::string Describe(const TDifficulty& d) {
    const int32_t* v = &d.Anfangsgeschwindigkeit;
    std::string s;
    for (int i = 0; i < 9; ++i)
        s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// Root reads and writes any file whatever its mode. For the length of one of these the calling
// thread gives up that override (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a file's mode
// binds it as it binds any player; it takes the override back at the end.
class TFileModesBind {
public:
    TFileModesBind() {
        if (geteuid() != 0) {
            Binding = true;
            return;
        }
        if (syscall(SYS_capget, &Header, Saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, Saved, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Dropped = syscall(SYS_capset, &Header, reduced) == 0;
        Binding = Dropped;
    }
    ~TFileModesBind() {
        if (Dropped)
            syscall(SYS_capset, &Header, Saved);
    }
    TFileModesBind(const TFileModesBind&) = delete;
    TFileModesBind& operator=(const TFileModesBind&) = delete;

    bool Binding = false;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2]{};
    bool Dropped = false;
};

class Fault : public FormTest {
protected:
    void TearDown() override {
        // Give every folder and file back its mode, so that the temporary folder can go.
        QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FormTest::TearDown();
    }

    // Starts the window and counts the ticks its single-player timer gives.
    void StartTimed(const char* what) {
        const auto begin = std::chrono::steady_clock::now();
        Start();
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_LT(took, StartBound) << what;
        Form->Timer1.OnTimer = [this, real = Form->Timer1.OnTimer] {
            real();
            ++Ticks;
        };
    }

    int VisibleMarks() const {
        return !Form->Label7->isHidden() + !Form->Label8->isHidden() + !Form->Label9->isHidden();
    }

    // Turns away from the frame or a snake just ahead, so that a round goes on for long.
    void SteerClear() {
        const TCellPos head = Wurm.Body[1];
        const auto blocked = [](TCellPos c) {
            return !IsOnBoard(c) || Feld[c.X][c.Y] == CellBlocked;
        };
        if (!blocked({head.X + Wurm.DirX, head.Y + Wurm.DirY}))
            return;
        const std::pair<TCellPos, Qt::Key> ways[] = {{{0, -1}, Qt::Key_Up},
                                                     {{0, 1}, Qt::Key_Down},
                                                     {{-1, 0}, Qt::Key_Left},
                                                     {{1, 0}, Qt::Key_Right}};
        for (const auto& [dir, key] : ways)
            if (!blocked({head.X + dir.X, head.Y + dir.Y})) {
                Press(key);
                return;
            }
    }

    // A single-player round from the menu: Enter, up to `ticks` ticks, then back to the menu.
    // Returns the level the round ran on; the ticks it got are added to Ticks.
    TDifficulty PlayRound(int ticks) {
        EXPECT_EQ(Form->Label10->FontColor(), MenuSelectedColor);
        Press(Qt::Key_Return);
        EXPECT_TRUE(Form->Panel1->isHidden());
        const TDifficulty level = Difficulty;
        EXPECT_EQ(Form->Timer1.Interval(), static_cast<uint32_t>(level.Anfangsgeschwindigkeit));
        for (int n = 0; n < ticks && Form->Timer1.Enabled() && Form->Timer1.Interval() > 0; ++n) {
            SteerClear();
            Advance(Form->Timer1.Interval());
        }
        Press(Qt::Key_Escape);
        EXPECT_TRUE(InMenu());
        return level;
    }

    // Down to "Beenden", choosing "normal" on the way.
    void SelectQuitWithNormal() {
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
            Press(key);
        ASSERT_EQ(Form->Label6->FontColor(), MenuSelectedColor);
        ASSERT_FALSE(Form->Label8->isHidden());
    }

    void ExpectWriteError() {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Caption, QStringLiteral("QuenbarSnake"));
        EXPECT_EQ(Messages[0].Icon, TMessageIcon::Error);
        EXPECT_EQ(Messages[0].Text, QStringLiteral("Unable to write to ") + IniPath() + '.');
        Messages.clear();
    }

    // After a failed save: the window, the menu and its selection are as they were, and a round
    // still plays; then back to "Beenden".
    void ExpectStillRunning() {
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(Form->Label6->FontColor(), MenuSelectedColor);
        EXPECT_FALSE(Form->Label8->isHidden());
        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_Up);
        const int before = Ticks;
        PlayRound(20);
        EXPECT_GT(Ticks, before) << "a round plays after the failed save";
        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_Down);
    }

    int Ticks = 0;
};
