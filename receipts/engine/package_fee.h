// The package fees the daily record charges as a guidance group named after
// the fee table's record of the fee: the infant package of a first visit
// (JCKF) or a revisit (JCKR) and the home-care package (JSCR). The receipt
// keeps such a group under the package it is, and the claim codes it from
// that record.
#pragma once

#include <string>
#include <string_view>

// The fee table's record of the package fee whose group is named name: of
// the codes of that name, the one priced at points, else the first; -1 when
// name is no package fee's.
int PackageFeeRecord(std::string_view name, long points);
