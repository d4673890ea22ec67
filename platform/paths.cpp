/*
 * Works out the program's folders from the user's standard locations and keeps the data folder in
 * step with the shipped files. ForEdition builds a Paths from the system's folders, and the other
 * methods derive paths from its five fields. SeedDataFolder walks the share folder's QARN tree and
 * compares the SHA-256 hashes of the shipped file, the present file and the version seeded last.
 * It records what it seeded in a hash list in the data folder, so that later runs can tell a
 * user's edit from an old seed. File system errors go into error codes and are skipped, not
 * thrown.
 */
#include "platform/paths.h"

#include "platform/whole_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// AppDataFilePath cuts names to this many characters.
constexpr int kNameLimit = 100;

// The first n characters of text, counting a character outside the basic plane once.
QString FirstCharacters(const QString &text, int n) {
  // Counts UTF-16 units: a high surrogate with a unit after it takes two. So with n = 2, "a"
  // followed by a surrogate pair keeps 3 units and never half a pair.
  qsizetype units = 0;
  for (int count = 0; count < n && units < text.size(); ++count)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
  return text.left(units);
}

// Hands the UTF-8 bytes of the path to std::filesystem.
fs::path FsPath(const QString &path) { return fs::path(path.toStdString()); }

// Makes folder exist as a real folder of ours that only we may enter.
void MakePrivateFolder(const fs::path &folder) {
  // create_directory fails harmlessly when the folder exists. symlink_status looks at the entry
  // itself, so permissions change only on a real folder and never on the target of a link of that
  // name.
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (fs::is_directory(fs::symlink_status(folder, ec)))
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

void RemoveFilesAndLinks(const fs::path &folder) {
  std::error_code ec;
  // A listing error ends the loop; subfolders and entries that are neither files nor links stay.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (fs::is_symlink(status) || fs::is_regular_file(status))
      fs::remove(it->path(), ec);
  }
}

// A standard folder of the user, or its usual place in the home folder when the system names
// none.
QString UserFolder(QStandardPaths::StandardLocation location, const QString &usual) {
  // For example, GenericCacheLocation with no system folder gives the home folder + "/.cache".
  const QString folder = QStandardPaths::writableLocation(location);
  return folder.isEmpty() ? QDir::homePath() + usual : folder;
}

// The shipped files seeded into the data folder: their path in it and the SHA-256 of the
// version seeded, one "hash  path" line each.
using SeededFiles = std::map<std::string, QByteArray>;

// Gives lowercase hex, the form the record stores, and empty when the file cannot be opened or
// read.
QByteArray Sha256Of(const fs::path &path) {
  QFile file(QString::fromStdString(path.string()));
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
    return {};
  return hash.result().toHex();
}

SeededFiles ReadSeeded(const fs::path &record) {
  SeededFiles seeded;
  QFile file(QString::fromStdString(record.string()));
  if (!file.open(QIODevice::ReadOnly))
    return seeded;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    // A line is split at its first double space; a line without one, or one starting with it, is
    // skipped, and a missing record gives an empty map.
    const qsizetype gap = line.indexOf("  ");
    if (gap > 0)
      seeded[line.mid(gap + 2).toStdString()] = line.left(gap);
  }
  return seeded;
}

void WriteSeeded(const fs::path &record, const SeededFiles &seeded) {
  QByteArray lines;
  // The map is sorted by path, so the same set of files always writes the same record.
  for (const auto &[name, hash] : seeded)
    lines += hash + "  " + QByteArray::fromStdString(name) + "\n";
  WriteFileWhole(QString::fromStdString(record.string()), lines);
}

// Copies a shipped file over its copy in the data folder: beside it first, then renamed over
// it, so that a failed copy leaves the old file whole (and a running engine undisturbed).
bool CopyOver(const fs::path &shipped, const fs::path &target) {
  // The part file lies in the target's own folder, so the rename replaces the target within one
  // folder.
  fs::path part = target;
  part += ".part";
  std::error_code ec;
  fs::copy_file(shipped, part, fs::copy_options::overwrite_existing, ec);
  if (!ec)
    fs::rename(part, target, ec);
  if (!ec)
    return true;
  // Removes a leftover part file whether the copy or the rename failed.
  fs::remove(part, ec);
  return false;
}

} // namespace

Paths::Paths(QString userDataFolder, QString reportRoot, QStringList startFolders,
             QString shareFolder, QString configFolder)
    : userDataFolder_(std::move(userDataFolder)), reportRoot_(std::move(reportRoot)),
      startFolders_(std::move(startFolders)), shareFolder_(std::move(shareFolder)),
      configFolder_(std::move(configFolder)) {}

// The data, cache and config locations each get an editionId subfolder. The share folder is the
// program's folder/../share/<editionId>, cleaned, so a program in "/opt/x/bin" gives
// "/opt/x/share/<editionId>".
Paths Paths::ForEdition(const QString &editionId) {
  const QString cache = UserFolder(QStandardPaths::GenericCacheLocation, "/.cache");
  const QString share =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/" + editionId);
  const QString config = UserFolder(QStandardPaths::GenericConfigLocation, "/.config");
  // Each edition keeps its own QARN: the editions' templates and engine files differ.
  return Paths(UserFolder(QStandardPaths::GenericDataLocation, "/.local/share") + "/" + editionId,
               cache + "/" + editionId, {QDir::currentPath(), share}, share,
               config + "/" + editionId);
}

QString Paths::HistoryFile() const {
  if (configFolder_.isEmpty())
    return {};
  const QString path = configFolder_ + "/hesklor.ini";
  // The file is made only when it is missing. A failed mkpath leaves it unmade, and the test below
  // then gives empty.
  if (!QFileInfo::exists(path) && QDir().mkpath(configFolder_)) {
    QFile file(path);
    // Opening for writing creates the empty file, and the QFile closes it when it goes out of
    // scope.
    file.open(QIODevice::WriteOnly);
  }
  // A folder named like the file gives empty as well.
  return QFileInfo(path).isFile() ? path : QString();
}

QString Paths::AppDataFilePath(const QString &name) const {
  // The name is cut before backslashes are turned, so "tpl\a.txt" gives <data
  // folder>/QARN/tpl/a.txt.
  QString relative = FirstCharacters(name, kNameLimit);
  relative.replace(u'\\', u'/');
  return userDataFolder_ + "/QARN/" + relative;
}

QString Paths::ReportFolder() const { return reportRoot_ + "/VELDR Temp/F_temp/"; }

void Paths::PrepareReportFolder() const {
  std::error_code ec;
  fs::create_directories(FsPath(reportRoot_), ec);
  const fs::path root = FsPath(reportRoot_ + "/VELDR Temp");
  const fs::path reports = root / "F_temp";
  // Taken before the folders are made, so only a folder that was already there is emptied. A link
  // named F_temp is not counted as a folder, and it is neither made private nor emptied.
  const bool existed = fs::is_directory(fs::symlink_status(reports, ec));
  MakePrivateFolder(root);
  MakePrivateFolder(reports);
  if (existed)
    RemoveFilesAndLinks(reports);
}

QString Paths::FindStartFile(const QString &name) const {
  for (const QString &folder : startFolders_) {
    // A relative name is resolved in each folder, while an absolute name stays as it is. The first
    // folder that holds the file wins.
    const QString path = QDir(folder).absoluteFilePath(name);
    if (QFileInfo(path).isFile())
      return path;
  }
  return {};
}

void Paths::SeedDataFolder() const {
  const fs::path from = FsPath(shareFolder_ + "/QARN");
  const fs::path to = FsPath(DataFolder());
  std::error_code ec;
  // Nothing ships for the data folder, so nothing is made or recorded.
  if (!fs::is_directory(from, ec))
    return;
  fs::create_directories(to, ec);
  const fs::path record = to / kSeededRecord;
  SeededFiles seeded = ReadSeeded(record);
  // A listing error ends the walk; what was seeded up to then is still recorded.
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(from);
    const fs::path target = to / relative;
    std::error_code fileError;
    // The walk yields a folder before its contents, so every file's folder exists by the time the
    // file is copied.
    if (it->is_directory(fileError)) {
      fs::create_directory(target, fileError);
      continue;
    }
    // Anything that is neither a folder nor a regular file, as seen through links, is skipped.
    if (!it->is_regular_file(fileError))
      continue;
    const std::string name = relative.generic_string();
    const QByteArray shipped = Sha256Of(it->path());
    // Suppose the record holds H1 and the present file hashes to H1 while the shipped one hashes
    // to H2: the file is copied over and recorded as H2. If the present file hashes to H3, it is
    // the user's; it is kept and H1 stays recorded. A present file equal to the shipped one is
    // recorded without a copy.
    if (fs::exists(fs::symlink_status(target, fileError))) {
      const QByteArray present = Sha256Of(target);
      const bool seededLast = seeded.count(name) && seeded[name] == present;
      if (present != shipped && (!seededLast || !CopyOver(it->path(), target)))
        continue;
    } else if (!CopyOver(it->path(), target)) {
      continue;
    }
    // A failed copy skips this line, which keeps the old record.
    seeded[name] = shipped;
  }
  WriteSeeded(record, seeded);
}

} // namespace platform
