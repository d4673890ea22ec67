#include "platform/whole_file.h"

#include <QSaveFile>

namespace platform {

bool WriteFileWhole(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  // Unbuffered, so that every failed write is seen here: bytes left in the buffer would be
  // written only inside commit(), which puts the file in place even when that write fails.
  // A file left uncommitted is removed when it goes.
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
         file.write(bytes) == bytes.size() && file.commit();
}

} // namespace platform
