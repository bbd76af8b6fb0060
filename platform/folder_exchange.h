// Some shared folders cannot swap two folders in one step (files::
// ExchangeFolders then fails with EINVAL and the caller moves them one after
// the other). The local disks the tests run on can, so a test stands in for
// such a share here.
#pragma once

namespace files {

// While set, ExchangeFolders answers as such a file system does (EINVAL,
// nothing changed).
void RefuseFolderExchange(bool refuse);

}  // namespace files
