// What the benchmarks share: the demo clinic copied into a scratch work
// folder on a pinned day, and a fixture made once for every benchmark of a
// program.
#pragma once

#include "core/reference_tables.h"
#include "platform/clock.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

// The demo clinic (MOK_DEMO) copied into a scratch folder that is the work
// folder, with today pinned to 2027-01-06, the day after the demo's claim
// month. The owner sets what the tables depend on, then loads them; they
// are freed with the copy.
class DemoClinicCopy {
public:
  DemoClinicCopy() : today_(2027, 1, 6) {
    if (dir_.path().empty()) return;
    std::error_code ec;
    std::filesystem::copy(MOK_DEMO, dir_.path(), std::filesystem::copy_options::recursive, ec);
    copied_ = !ec && settings_.SetWorkFolder(0, dir_.folder());
  }
  ~DemoClinicCopy() { FreeReferenceTables(); }
  DemoClinicCopy(const DemoClinicCopy&) = delete;
  DemoClinicCopy& operator=(const DemoClinicCopy&) = delete;

  // False when the folder could not be made or made the work folder.
  bool copied() const { return copied_; }
  bool LoadTables() { return LoadReferenceTables(nullptr, TableList::Read) == kTablesLoaded; }
  // The folder as a path, and as the work folder (with its separator).
  const std::string& path() const { return dir_.path(); }
  std::string folder() const { return dir_.folder(); }

private:
  clock_source::ScopedPin today_;
  TempFolder dir_;
  ScopedSettings settings_;
  bool copied_ = false;
};

// The one QApplication of a benchmark program that makes windows, on the
// offscreen platform unless the caller chose another; made at the first
// call and kept to the end of the program.
inline void NeedApplication() {
  if (qApp) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The offscreen platform says at every window shown that it cannot raise
  // it; the benchmark's table stays readable without that.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previous) previous(type, context, text);
  });
}

// The fixture of a benchmark program, made at the first call and kept for
// every benchmark after it; null, and the benchmark skipped with `failure`,
// when it could not be made (its ok() is false).
template <typename Fixture>
Fixture* MadeOnce(benchmark::State& state, const char* failure) {
  static Fixture fixture;
  if (fixture.ok()) return &fixture;
  state.SkipWithError(failure);
  return nullptr;
}
