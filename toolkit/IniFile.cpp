#include "toolkit/IniFile.h"

#include "toolkit/IniText.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <string_view>

namespace {

// The file's first bytes into head, one more than is ever read so that a longer file shows;
// false when there is no regular file that can be read.
bool ReadHead(const QString& path, QByteArray& head) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    head = file.read(qint64{ini::ReadLimit} + 1);
    return file.error() == QFileDevice::NoError;
}

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

// A folder the player may not create files in can still hold a settings file they may change.
bool OnlyFileWritable(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(QFileInfo(file.canonicalFilePath()).absolutePath());
    return file.isFile() && file.isWritable() && !folder.isWritable();
}

// Writes over the file where it is. It is not cut short first: should the write fail part way (a
// full disk, a size limit), the old bytes go back over what was written, which needs no room the
// file did not have, and the old length with them.
bool WriteInPlace(const QString& path, const QByteArray& bytes, const QByteArray& old) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const auto put = [&file](const QByteArray& b) {
        return file.seek(0) && file.write(b) == b.size() && file.resize(b.size());
    };
    if (!put(bytes)) {
        put(old);
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

// Replaces the file through a temporary one beside it, so an interrupted save never truncates
// it; only when no file can be created beside it is it overwritten in place. The bytes reach the
// disk only when flushed, and commit() puts the temporary file in place even when that flush
// failed (a full disk): so flush first, and a file that could not be flushed is let go.
bool Save(const QString& path, const QByteArray& bytes, const QByteArray& old) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
        return file.write(bytes) == bytes.size() && file.flush() && file.commit();
    return OnlyFileWritable(path) && WriteInPlace(path, bytes, old);
}

EIniFileException WriteFailure(const QString& path) {
    return EIniFileException((QStringLiteral("Unable to write to ") + path + u'.').toStdString());
}

} // namespace

TIniFile::TIniFile(const QString& path) : FFileName(path) {
    QByteArray head;
    if (ReadHead(FFileName, head))
        FText = ini::ReadablePart(View(head));
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t def) const {
    return ini::ReadInteger(FText, section.toStdString(), key.toStdString(), def);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
    // An existing file that cannot be read would be replaced by the one value alone, and one
    // longer than is ever read by its readable part: both would lose what the player had.
    QByteArray current;
    if (QFileInfo::exists(FFileName) &&
        (!ReadHead(FFileName, current) || View(current).size() > ini::ReadLimit))
        throw WriteFailure(FFileName);
    std::string text =
        ini::WriteInteger(View(current), section.toStdString(), key.toStdString(), value);
    if (!Save(FFileName, QByteArray::fromStdString(text), current))
        throw WriteFailure(FFileName);
    FText = std::move(text);
}
