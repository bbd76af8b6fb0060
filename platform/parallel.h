// Work spread over a few threads: each index handed out once, in rising
// order, to whichever thread is free.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(worker, index) once for every index below count, on this
// thread and up to threads - 1 more, started only while each has at least
// perThread indexes to take. worker numbers the threads from 0 (this one):
// a caller keeps one set of tools per worker. Returns once every call has
// returned. Where no further thread can be started, the ones running do it
// all. The first exception a call throws stops the handing out and is
// thrown again here once the others have finished.
void ForEachOnThreads(size_t count, size_t threads, size_t perThread,
                      const std::function<void(size_t worker, size_t index)>& work);

// How many threads a task of the processor's own work may take: the
// processors this process may run on, at most eight.
size_t WorkThreads();
