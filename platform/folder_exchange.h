// Some shared folders cannot swap two folders in one step (files::
// ExchangeFolders then fails with EINVAL and the caller moves them one after
// the other). The local disks the tests run on can, so a test stands in for
// such a share here.
#pragma once

namespace files {

// While set, ExchangeFolders answers as such a file system does (EINVAL,
// nothing changed).
void RefuseFolderExchange(bool refuse);

// Some shared folders have neither hard links nor renames that refuse to
// replace a file. While set, CreateNewFile answers as on such a share: the
// file is created empty where none is, then written in place, the write
// gate asked again ("WriteNewFile") between the two, where a reader on
// another PC may find it empty.
void RefuseLinkedCreation(bool refuse);

}  // namespace files
