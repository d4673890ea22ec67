#pragma once
// The folders of the desktop program, named in one place:
// - the data folder "QARN" in the edition's folder of the user's data folder, holding the
//   engine, its templates and files and the report pictures;
// - the report folder, private to the user and to the edition, emptied at every start;
// - the start folders, where the files looked up at start (table files, pictures) are found:
//   the current folder first, then the program's share folder;
// - the configuration folder of the edition, holding the file history hesklor.ini.

#include <QString>
#include <QStringList>

namespace platform {

class Paths {
public:
  // userDataFolder: the edition's folder in the user's data folder (QARN lives in it);
  // reportRoot: the per-edition folder that holds "VELDR Temp"; startFolders: where start-up
  // files are looked up, in order; shareFolder: the program's installed data, copied into a
  // missing data folder; configFolder: the edition's configuration folder (none: the file
  // history is not kept between runs).
  Paths(QString userDataFolder, QString reportRoot, QStringList startFolders, QString shareFolder,
        QString configFolder = QString());

  // The folders of a running edition, from the standard locations of the user.
  static Paths ForEdition(const QString &editionId);

  // The data folder + the first 100 characters of name, with '\' read as '/'. No existence
  // test; an empty name gives the folder itself with a trailing '/'.
  QString AppDataFilePath(const QString &name) const;
  QString DataFolder() const { return AppDataFilePath(QString()); }

  // The folder of report pages, ending in '/'.
  QString ReportFolder() const;
  // Creates the report folder (private, 0700) when missing, else empties it: removes the files
  // and links in it (never following a link) and keeps subfolders. Failures are ignored.
  void PrepareReportFolder() const;

  // Full path of a file looked up in the start folders, or empty when none holds it.
  QString FindStartFile(const QString &name) const;

  // Copies what the share folder holds for the data folder into it, and brings an earlier copy
  // up to date: a file there (the engine too) is replaced only while it is byte for byte the
  // version seeded last, so that a file the user edited or put there is kept. The seeded versions
  // are recorded in the data folder (kSeededRecord); a file found equal to the shipped one is
  // recorded as seeded, any other file without a record is the user's.
  void SeedDataFolder() const;
  static constexpr const char *kSeededRecord = ".seeded.sha256";

  QString ShareFolder() const { return shareFolder_; }

  // The file history hesklor.ini in the configuration folder, created empty (with its folder)
  // when missing; empty when there is no configuration folder or the file cannot be made.
  QString HistoryFile() const;

private:
  QString userDataFolder_;
  QString reportRoot_;
  QStringList startFolders_;
  QString shareFolder_;
  QString configFolder_;
};

} // namespace platform
