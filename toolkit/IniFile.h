#pragma once

// The settings file on disk: integer values by section and key over the INI text.

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

// Raised when the settings file cannot be written; what() is "Unable to write to <full path>."
class EIniFileException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class TIniFile {
public:
    // Reads the file once, no more of it than ini::ReadablePart takes; a missing or unreadable
    // file, or a directory, reads as empty.
    explicit TIniFile(const QString& path);

    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;

    // Sets one value in the file as it is on disk now, creating the file when missing. Throws
    // EIniFileException when that is not possible, also for a file longer than ini::ReadLimit;
    // the old file then stays as it was.
    void WriteInteger(const QString& section, const QString& key, int32_t value);

private:
    QString FFileName;
    std::string FText;
};
