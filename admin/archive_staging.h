// Where a letter folder of an archive month gets its new packs: they are
// written whole into a hidden folder beside it (".a.packing") and then take
// its place, in one step where the file system can swap two folders, else in
// two: the letter folder is moved aside (".a.retired") and the new one in.
// Between the two moves there is no letter folder at all, and a run cut
// short there leaves it so; RecoverLetterFolder puts it right, for the next
// run of the month change and for the start after a killed one.
#pragma once

#include <string>
#include <vector>

std::string StagingFolder(const std::string& archive, char letter);
std::string RetiredFolder(const std::string& archive, char letter);

// The staged folder becomes the letter folder and the old packs are
// removed. False when it could not be put in place; the letter folder then
// holds its old packs again, or, when even that move failed, the two hidden
// folders are left for RecoverLetterFolder.
[[nodiscard]] bool PutInPlace(const std::string& staging, const std::string& letterFolder,
                              const std::string& retired);

// What a cut-short run left beside one letter folder: with no letter folder,
// the new packs (complete, for the old ones are only moved aside once the
// new stand whole) are moved in, or, without them, the old ones back; beside
// a letter folder, the hidden folders are removed (half-written new packs,
// or old ones already replaced). told, when given, gains a line for the
// clerk for each thing done. False when a letter folder is still missing or
// a hidden folder stays.
bool RecoverLetterFolder(const std::string& archive, char letter, std::vector<std::string>* told);

// RecoverLetterFolder for every letter that has a hidden folder in the
// archive month folder. False when one stays.
bool RecoverArchiveMonth(const std::string& archive, std::vector<std::string>* told);

// Whether a hidden folder of the month change stands in the archive month
// folder (a run that stopped without putting everything in place).
bool HasStaging(const std::string& archive);

// The letters that have a hidden folder in the archive month folder and no
// letter folder (a run stopped between its two moves), in the order listed.
std::string LettersMissing(const std::string& archive);
