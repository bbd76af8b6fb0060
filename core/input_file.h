// Opening a patient's chart by the name the user typed:
//   k123        this month's chart in the own work folder (k\k123)
//   a:k123      the chart on another drive (a:\k\k123)
//   C:\x\k\k123 a full path, read as it is; on Linux the folders have no
//               drive: /srv/mok\2405\k\k123
//   2405k123    the chart of a closed month (the pack in 2405\k below the
//               system folder)
//   24k123      the newest closed month of that year that holds the chart
// The chart is read into the caller's buffers. On success the caller's name
// buffer holds the path read; on failure it is empty (callers test its
// first byte) and the buffers may hold a partial chart that must not be
// stored.
#pragma once

#include "core/chart_buffers.h"
#include "core/chart_file.h"

#include <cstddef>
#include <string>
#include <string_view>

class TWindow;

// The chart memos live with the memo dialog, which installs the service that
// shows them at start-up; with none installed (tests, tools) no memo is
// offered.
struct ChartReadHooks {
  // Shows the memos attached to a chart (two-digit year, chart key such as
  // "k123") before the chart is read.
  void (*checkMemo)(TWindow* owner, int year, const char* chartKey) = nullptr;
};
// Installs hooks; returns the ones in force before.
ChartReadHooks SetChartReadHooks(const ChartReadHooks& hooks);

// Room for the path InputFile gives back in the caller's name buffer: a
// folder of up to 95 bytes (the settings' limit, Shift-JIS), a closed
// month's folder and the pack or chart name, or a typed full path. A buffer
// between a typed name and the file is never shorter.
constexpr size_t kChartPathBufferSize = 256;

class InputFile {
public:
  // Resolves name (nameSize bytes, NUL-terminated) and reads the chart into
  // chart. Messages go to owner's box when showMessages is set. Without
  // keepRecord, a chart of another year or another folder starts an empty
  // month's record text ("?00000000"); with it the record text stays as
  // stored.
  InputFile(TWindow* owner, char* name, size_t nameSize, ChartBuffers& chart, bool showMessages, bool keepRecord);
  template <size_t N>
  InputFile(TWindow* owner, char (&name)[N], ChartBuffers& chart, bool showMessages, bool keepRecord)
      : InputFile(owner, name, N, chart, showMessages, keepRecord) {}
  // The same for a name that is the full path of a chart file whose bytes
  // the caller has just read (a run that listed the folder): those bytes
  // are parsed in place of reading the file again, with the same checks and
  // messages. Whether the file is the own work folder's is not looked up
  // (inOwnFolder is -1): the caller asks OwnFolderChart when it needs to.
  InputFile(TWindow* owner, char* name, size_t nameSize, ChartBuffers& chart, bool showMessages, bool keepRecord,
            std::string_view fileBytes);

  // Whether the chart at path is this month's chart of the own work folder
  // (not a closed month's, not another drive's).
  static bool OwnFolderChart(const std::string& path);

  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return ok_; }

  // Raised when the chart comes from another year than this one.
  int otherYear = 0;
  // Non-zero when the chart was read from the own work folder.
  int inOwnFolder = 0;

  // A place in the file read: its path (a closed month's pack for an archived
  // chart) and a byte and line counted from 1 from the file's start.
  struct FilePlace {
    std::string file;
    size_t byte = 0;
    int line = 0;
  };
  // On success: where the chart's record text begins in its file, so that a
  // caller that finds fault with the text can say where it is (the text holds
  // no line end: its bytes lie on that line).
  FilePlace recordText;
  // On failure because the chart was found but is damaged: the damaged
  // section and where it lies. Section None when the read failed otherwise
  // (no such chart, a wrong name). Quiet readers tell the user from here.
  ChartSection damagedSection = ChartSection::None;
  FilePlace damagedAt;

private:
  void Open(char* name, size_t nameSize);
  bool Resolve(const std::string& typed, std::string& path);
  bool ReadChartAt(const std::string& path);
  void ShowDamage();
  static FilePlace PlaceIn(const std::string& file, std::string_view bytes, size_t offset);
  static int InOwnFolder(const std::string& path, bool plainName);
  void ApplyResetRule(bool prefixOfThisYear);
  void Show(const std::string& text);
  void OfferMemo(int year, const std::string& chartKey);

  TWindow* owner_;
  ChartBuffers& chart_;
  bool showMessages_;
  bool keepRecord_;
  bool ok_ = false;
  bool useKept_ = false;
  std::string_view kept_;  // the bytes of the file named, read by the caller
  int thisYear_ = 0;   // four digits
  int thisMonth_ = 0;
};
