// The settings file "Snake.ini" beside the program: the level chosen last, and for each level
// the pace, how often each item comes and what it does. It is opened anew for every use.

#include "toolkit/Application.h"
#include "toolkit/IniFile.h"
#include "toolkit/MessageBox.h"
#include "ui/Unit1.h"

#include <QFileInfo>

using namespace Unit1;

namespace {

const QString Einstellungen = QStringLiteral("Einstellungen");
const QString SchwierigkeitsgradKey = QStringLiteral("Schwierigkeitsgrad");
// The default for a level value that cannot be read.
constexpr int32_t NoValue = -1;

const QString MissingFileText = QStringLiteral(
    "We have a major problem because the settings file cannot be found. Please reinstall the "
    "game.");

const QString LevelSections[] = {QStringLiteral("Einfach"), QStringLiteral("Normal"),
                                 QStringLiteral("Schwer")};

// The chosen level is the one visible mark: 0 "einfach", 1 "normal", 2 "schwer".
int32_t ChosenLevel(const TForm1& form) {
    // isHidden() tells the label's own state, so a mark still counts while a parent is hidden.
    // Label9 is asked first, and no mark at all gives 0.
    return !form.Label9->isHidden() ? 2 : !form.Label8->isHidden() ? 1 : 0;
}

} // namespace

QString TForm1::SettingsFileName() const {
    return ProgramDir() + QStringLiteral("Snake.ini");
}

void TForm1::ReadStartSettings() {
    const QString fileName = SettingsFileName();
    // The message does not end the start: the level is read all the same, with 0 as its default.
    if (!QFileInfo(fileName).isFile())
        ShowMessageBox(TMessage{QStringLiteral("Error 19: Major Problem"), MissingFileText,
                                TMessageIcon::None});
    const int32_t level = TIniFile(fileName).ReadInteger(Einstellungen, SchwierigkeitsgradKey, 0);
    // Levels out of range go to the nearest mark: -3 shows Label7 and 7 shows Label9. No mark is
    // hidden here, so the others must be hidden already for ChosenLevel() to give this level.
    TLabel* mark = level <= 0 ? Label7 : level == 1 ? Label8 : Label9;
    mark->show();
}

void TForm1::LoadSchwierigkeitsgrad() {
    // The level comes from the visible mark, not from the saved number. The order of LevelSections
    // must match the numbers of ChosenLevel().
    const QString& section = LevelSections[ChosenLevel(*this)];
    const TIniFile ini(SettingsFileName());
    const auto read = [&](const char* key) {
        return ini.ReadInteger(section, QString::fromLatin1(key), NoValue);
    };
    Difficulty.Anfangsgeschwindigkeit = read("Anfangsgeschwindigkeit");
    Difficulty.BierVerkuerzung = read("BierVerkuerzung");
    Difficulty.BierHaeufigkeit = read("BierHaeufigkeit");
    Difficulty.BierBeschleunigung = read("BierBeschleunigung");
    Difficulty.AyzblokkVerlangsamung = read("AyzblokkVerlangsamung");
    Difficulty.AyzblokkHaeufigkeit = read("AyzblokkHaeufigkeit");
    Difficulty.ApfelVerlaengerung = read("ApfelVerlaengerung");
    Difficulty.ApfelHaeufigkeit = read("ApfelHaeufigkeit");
    Difficulty.ApfelBeschleunigung = read("ApfelBeschleunigung");
}

// Stores 0, 1 or 2 under the key ReadStartSettings() reads, so the same mark comes back at the
// next start.
void TForm1::SaveSchwierigkeitsgrad() {
    TIniFile(SettingsFileName())
        .WriteInteger(Einstellungen, SchwierigkeitsgradKey, ChosenLevel(*this));
}
