/*
 * Builds the settings text in memory, from a copy of the constant level with its start interval
 * replaced.
 */
#include "tests/support/QuietLevel.h"

#include <utility>

QByteArray QuietIni(int32_t interval) {
    TDifficulty level = QuietLevel;
    level.Anfangsgeschwindigkeit = interval;
    // The keys are string literals, so renaming a field leaves the written key unchanged.
    const std::pair<const char*, int32_t> values[] = {
        {"Anfangsgeschwindigkeit", level.Anfangsgeschwindigkeit},
        {"BierVerkuerzung", level.BierVerkuerzung},
        {"BierHaeufigkeit", level.BierHaeufigkeit},
        {"BierBeschleunigung", level.BierBeschleunigung},
        {"AyzblokkVerlangsamung", level.AyzblokkVerlangsamung},
        {"AyzblokkHaeufigkeit", level.AyzblokkHaeufigkeit},
        {"ApfelVerlaengerung", level.ApfelVerlaengerung},
        {"ApfelHaeufigkeit", level.ApfelHaeufigkeit},
        {"ApfelBeschleunigung", level.ApfelBeschleunigung},
    };
    // The section header comes last because the pairs appended below belong under it; an interval
    // of 100 gives "Anfangsgeschwindigkeit=100" first.
    QByteArray text = "[Einstellungen]\nSchwierigkeitsgrad=0\n[Einfach]\n";
    for (const auto& [key, value] : values)
        text += QByteArray(key) + '=' + QByteArray::number(value) + '\n';
    return text;
}
