// What the entry side hands the daily record, which lies below it and
// cannot name its dialogs: the program and mok-script call this once, before
// the program starts.
#pragma once

void RegisterEntryDialogs();
