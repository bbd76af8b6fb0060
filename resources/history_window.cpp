// The history window's keys (accelerator table 10) and the hints of its own
// buttons; the kind buttons share the daily record's hints.
#include "platform/accelerator_table.h"
#include "platform/string_table.h"
#include "platform/win_types.h"
#include "resources/history_window_ids.h"

namespace {

using namespace history_window;

// The letter's case and the kind of entry both matter: a plain q chooses CM_KIND_Q, while Ctrl+Q
// opens the registration. Ctrl+E and Escape both send CM_CLOSE, so the window needs one handler
// for the two keys. CM_KIND_E and CM_HELP have no key in this table. A new plain letter must not
// repeat one already listed.
const AcceleratorTableRegistrar kHistoryKeys{{kAccelerators,
                                              {
                                                  {AccelKind::Char, 'p', CM_KIND_P},
                                                  {AccelKind::Char, 's', CM_KIND_S},
                                                  {AccelKind::Char, 'c', CM_KIND_C},
                                                  {AccelKind::Char, 'm', CM_KIND_M},
                                                  {AccelKind::Char, 'v', CM_KIND_V},
                                                  {AccelKind::Char, 'q', CM_KIND_Q},
                                                  {AccelKind::Char, 't', CM_KIND_T},
                                                  {AccelKind::Char, 'o', CM_KIND_O},
                                                  {AccelKind::Char, 'i', CM_KIND_I},
                                                  {AccelKind::Char, 'x', CM_KIND_X},
                                                  {AccelKind::Char, 'g', CM_GRAPH},
                                                  {AccelKind::Ctrl, 'E', CM_CLOSE},
                                                  {AccelKind::Virtual, VK_ESCAPE, CM_CLOSE},
                                                  {AccelKind::Ctrl, 'Q', CM_REGISTRATION},
                                              }}};

// Each hint is filed under the id of the command it describes, the same id the keys above send, so
// a renumbered command keeps its hint as long as both use the name. CM_CLOSE has no hint here.
const StringTableRegistrar kHistoryHints{{
    {CM_GRAPH, "その年に書き込まれた検査データの表を作成します。"},
    {CM_REGISTRATION, "その年の住所や保険関係などを表示します。"},
}};

}  // namespace
