// The monthly run's work threads: each builds charts on an engine of its
// own and keeps their receipts for the print phase, refusing every modal
// run. Shared by the run's own files only.
#pragma once

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "platform/modal.h"
#include "platform/parallel.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/collect_chart.h"
#include "receipts/runs/run_worker.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Makes the workers a part of a folder will use, and has each take the
// run's settings for the folder, before any of them builds: the run's own
// thread draws the run's page while the others build, and they must not
// read it meanwhile.
template <class Worker>
void PrepareWorkers(size_t used, const ReceiptEngine& run, const std::vector<ReceiptSink*>& sinks,
                    std::vector<std::unique_ptr<Worker>>& workers, std::vector<char>& ready) {
  for (size_t w = 0; w < used; ++w) {
    if (!workers[w]) {
      workers[w] = std::make_unique<Worker>();
      for (const ReceiptSink* sink : sinks) workers[w]->sinks.push_back(sink->ForWorker(workers[w]->engine, workers[w]->printing));
    }
    if (!ready[w]) {
      workers[w]->engine.TakeSettingsOf(run);
      ready[w] = 1;
    }
  }
}

// Builds one listed chart on a worker into c, keeping its receipt while
// keptBytes stays within keptRoom. On the run's own thread, built is the
// receipt to be shown: the one kept, or one that no room was left to keep
// (moved into unkept).
template <class Worker>
void CollectOnWorker(Worker& worker, bool ownThread, const ListedChart& listed, char letter,
                     std::atomic<size_t>& keptBytes, size_t keptRoom, Collected& c, KeptReceipt& unkept,
                     const KeptReceipt*& built) {
  if (!listed.read) return;
  const ModalsRefusedHere refusal;
  const int callsBefore = worker.engine.HostCalls();
  worker.host.notes.clear();
  if (ReadToCollect(worker.engine, listed, /*fresh=*/true, c)) {
    const int category = InsuranceCategory(worker.engine.State().Chart.header);
    if (category == kCategoryLabourAccident || category == kCategoryAutomobile) return;
    // Each sink's twin keeps what it will take, the printer's last, as
    // the run's own sinks do.
    bool full = false;
    auto keep = [&](KeptReceipt& kept) {
      for (auto sink = worker.sinks.rbegin(); sink != worker.sinks.rend(); ++sink)
        if (!*sink || !(*sink)->Keep(worker.engine, kept)) return false;
      const size_t bytes = kept.Bytes();
      if (keptBytes.fetch_add(bytes) + bytes > keptRoom) {
        keptBytes.fetch_sub(bytes);
        full = true;
        if (ownThread) {
          unkept = std::move(kept);
          built = &unkept;
        }
        return false;
      }
      return true;
    };
    BuildToCollect(worker.engine, keep, listed, letter, /*keepable=*/true, c);
    if (c.row.kept) built = c.row.kept.get();
    if (c.built && !c.row.kept && !full) return;
  }
  c.stands = refusal.Refused() == 0 && worker.engine.HostCalls() == callsBefore;
  if (c.stands) c.notes = std::move(worker.host.notes);
}

// Builds the folder's charts on a few threads, each its own engine, for a
// run that goes on without stopping and keeps its receipts. A build stands
// only where it asked or told the user nothing and its receipt, if any, was
// kept; the labour-accident and automobile forms ask their questions as
// they build and are left to the run's engine. A receipt is kept only
// while room is left of keptRoom (bytes the threads share): past it the
// build stands without its receipt, which prints built again, as the run's
// own engine would leave it. The charts from first to last are built, the
// result's element k holding chart first + k. ready marks the workers that
// took the run's settings for the folder. Empty where no second thread
// would help. After each chart the run's own thread takes, it calls
// stepOnOwnThread with the receipt it built there (null for none), so that
// the screen keeps up with the run while the others build.
using OwnThreadStep = std::function<void(size_t index, const KeptReceipt* built, const std::string& ownLine)>;
template <class Worker>
std::vector<Collected> CollectOnThreads(const std::vector<ListedChart>& list, size_t first, size_t last, char letter,
                                        const ReceiptEngine& run, const std::vector<ReceiptSink*>& sinks,
                                        std::vector<std::unique_ptr<Worker>>& workers, std::vector<char>& ready,
                                        size_t keptRoom, const OwnThreadStep& stepOnOwnThread) {
  constexpr size_t kChartsPerThread = 8;
  const size_t threads = WorkThreads();
  const size_t count = last - first;
  if (threads < 2 || count < 2 * kChartsPerThread) return {};
  if (workers.size() < threads) workers.resize(threads);
  if (ready.size() < threads) ready.resize(threads, 0);
  PrepareWorkers(std::min(threads, (count + kChartsPerThread - 1) / kChartsPerThread), run, sinks, workers, ready);
  std::vector<Collected> done(count);
  std::atomic<size_t> keptBytes{0};
  ForEachOnThreads(count, threads, kChartsPerThread, [&](size_t w, size_t k) {
    const size_t i = first + k;
    Collected& c = done[k];
    const KeptReceipt* built = nullptr;
    KeptReceipt unkept;
    CollectOnWorker(*workers[w], w == 0, list[i], letter, keptBytes, keptRoom, c, unkept, built);
    if (w == 0) stepOnOwnThread(i, built, c.ownLine);
  });
  return done;
}
