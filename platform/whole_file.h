#pragma once
// The one writer of the files the program replaces: project records, the file history, the
// exported report and the data folder's own record.

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes to a file beside path and puts it in place of path only when all of it was
// written, keeping the permissions of the file it replaces: when any step fails, path is left
// as it was, byte for byte, and no other file stays behind. False when the file was not written.
bool WriteFileWhole(const QString &path, const QByteArray &bytes);

} // namespace platform
