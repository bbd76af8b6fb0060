/*
 * Puts a folder of new packs in the place of a letter folder and repairs what an interrupted run
 * left. PutInPlace tries one swap and falls back to two renames; the repair goes only by which
 * folders exist on disk. That works because the packs being replaced are deleted last, once the
 * new ones are in place. The names built by StagingFolder and RetiredFolder are recognised again
 * by LetterOfHidden, so the three must stay in step.
 */
#include "admin/archive_staging.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>

namespace {

const char kStagingSuffix[] = ".packing";
const char kRetiredSuffix[] = ".retired";

// The letter of ".a.packing" or ".a.retired"; 0 for any other name.
char LetterOfHidden(const std::string& name) {
  if (name.size() < 3 || name[0] != '.' || name[2] != '.') return 0;
  const char letter = name[1];
  if (letter < 'a' || letter > 'z') return 0;
  const std::string rest = name.substr(2);
  return rest == kStagingSuffix || rest == kRetiredSuffix ? letter : 0;
}

}  // namespace

std::string StagingFolder(const std::string& archive, char letter) {
  return archive + "\\." + std::string(1, letter) + kStagingSuffix;
}

std::string RetiredFolder(const std::string& archive, char letter) {
  return archive + "\\." + std::string(1, letter) + kRetiredSuffix;
}

bool PutInPlace(const std::string& staging, const std::string& letterFolder, const std::string& retired) {
  // After a swap the staging name holds the old packs, so removing it deletes those; a failure to
  // remove them does not change the result.
  if (files::ExchangeFolders(staging, letterFolder)) {
    (void)files::RemoveFolderTree(staging);
    return true;
  }
  const int error = files::LastError();
  // Only these three errors lead on to the two renames. On another error the new packs are dropped
  // and the letter folder stays as it was.
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
    (void)files::RemoveFolderTree(staging);
    return false;
  }
  // A retired folder left by an earlier run has to go first, or it would stand in the way of the
  // rename.
  if (!files::RemoveFolderTree(retired) || !files::RenameFile(letterFolder, retired)) {
    (void)files::RemoveFolderTree(staging);
    return false;
  }
  if (!files::RenameFile(staging, letterFolder)) {
    // The old packs back; should that fail too, both hidden folders stay
    // for the repair, which puts the new ones in.
    if (files::RenameFile(retired, letterFolder)) (void)files::RemoveFolderTree(staging);
    return false;
  }
  (void)files::RemoveFolderTree(retired);
  return true;
}

bool RecoverLetterFolder(const std::string& archive, char letter, std::vector<std::string>* told) {
  const std::string folder = archive + "\\" + std::string(1, letter);
  const std::string staging = StagingFolder(archive, letter), retired = RetiredFolder(archive, letter);
  auto tell = [told](const std::string& line) {
    if (told) told->push_back(line);
  };
  if (!files::FolderExists(folder)) {
    if (!files::FolderExists(retired)) {
      // Only new packs, with no letter folder they were to replace: not
      // a state the month change leaves. Nothing is guessed; the clerk looks.
      if (files::FolderExists(staging)) tell(folder + " がありません。" + staging + " を確かめて下さい。");
      return !files::FolderExists(staging);
    }
    // With both hidden folders and no letter folder, the run stopped between its renames, so the
    // staged packs go in. Control then falls through to the loop below, which removes the retired
    // ones.
    if (files::FolderExists(staging)) {
      if (!files::RenameFile(staging, folder)) {
        tell(folder + " を " + staging + " から戻せません。" + staging + " と " + retired + " を確かめて下さい。");
        return false;
      }
      tell(folder + " のパックの入れ替えが途中で終わっていました。新しいパックを入れました。");
    } else {
      if (!files::RenameFile(retired, folder)) {
        tell(folder + " を " + retired + " から戻せません。" + retired + " を確かめて下さい。");
        return false;
      }
      tell(folder + " のパックの入れ替えが途中で終わっていました。元のパックに戻しました。");
      return true;
    }
  }
  bool clean = true;
  for (const std::string& hidden : {staging, retired}) {
    if (!files::FolderExists(hidden)) continue;
    if (files::RemoveFolderTree(hidden)) {
      tell("月変わりの途中で残ったフォルダ " + hidden + " を消しました。");
    } else {
      tell("月変わりの途中で残ったフォルダ " + hidden + " が消せません。");
      clean = false;
    }
  }
  return clean;
}

bool RecoverArchiveMonth(const std::string& archive, std::vector<std::string>* told) {
  std::vector<files::FolderEntry> entries;
  // A missing archive folder counts as nothing to repair; one that exists but cannot be listed
  // counts as failed.
  if (!files::ListFolder(archive, entries, false)) return !files::FolderExists(archive);
  bool whole = true;
  std::string done;
  for (const files::FolderEntry& e : entries) {
    const char letter = LetterOfHidden(e.name);
    // A letter can have two hidden folders, but one repair handles both.
    if (letter == 0 || done.find(letter) != std::string::npos) continue;
    done.push_back(letter);
    // The call stands left of && so that the letters after a failed one are still repaired.
    whole = RecoverLetterFolder(archive, letter, told) && whole;
  }
  return whole;
}

bool HasStaging(const std::string& archive) {
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(archive, entries, false)) return false;
  for (const files::FolderEntry& e : entries)
    if (LetterOfHidden(e.name) != 0) return true;
  return false;
}

std::string LettersMissing(const std::string& archive) {
  std::vector<files::FolderEntry> entries;
  std::string missing;
  if (!files::ListFolder(archive, entries, false)) return missing;
  for (const files::FolderEntry& e : entries) {
    const char letter = LetterOfHidden(e.name);
    if (letter == 0 || missing.find(letter) != std::string::npos) continue;
    if (!files::FolderExists(archive + "\\" + std::string(1, letter))) missing.push_back(letter);
  }
  // Sorted here, so the result does not depend on the order of the folder listing.
  std::sort(missing.begin(), missing.end());
  return missing;
}
