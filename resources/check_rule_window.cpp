// The check-rule window's keys: the category letters of the daily record,
// and nothing else of its keys (this window has none of the daily record's
// controls). Plain characters are case-sensitive.
#include "platform/accelerator_table.h"
#include "platform/win_types.h"

namespace {

const AcceleratorTableRegistrar kCheckRuleKeys{{13,
                                                {
                                                    {AccelKind::Char, 'p', 204},
                                                    {AccelKind::Char, 'c', 206},
                                                    {AccelKind::Char, 'm', 207},
                                                    {AccelKind::Char, 't', 210},
                                                    {AccelKind::Char, 'o', 211},
                                                    {AccelKind::Char, 'i', 212},
                                                    {AccelKind::Char, 'x', 213},
                                                    {AccelKind::Char, 'a', 272},
                                                    {AccelKind::Char, 'h', 273},
                                                    {AccelKind::Char, 'e', 274},
                                                    {AccelKind::Ctrl, 'E', 222},
                                                    {AccelKind::Virtual, VK_ESCAPE, 222},
                                                }}};

}  // namespace
