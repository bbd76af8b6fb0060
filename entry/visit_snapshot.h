// What an entry dialog's OK may change in the daily-record window while it
// writes its groups: kept before the first group, put back when a later one
// is refused, so that a refused OK leaves the visit as it was.
#pragma once

#include "record/dw_window.h"

#include <cstring>
#include <memory>

class VisitSnapshot {
public:
  explicit VisitSnapshot(DwWindowCl& window)
      : window_(window), chart_(std::make_unique<ChartBuffers>()), state_(window), length_(window.StreamLength) {
    std::memcpy(chart_->recordLines, window.Chart.recordLines, sizeof chart_->recordLines);
    std::memcpy(chart_->pointers, window.Chart.pointers, sizeof chart_->pointers);
  }
  void Restore() {
    std::memcpy(window_.Chart.recordLines, chart_->recordLines, sizeof chart_->recordLines);
    std::memcpy(window_.Chart.pointers, chart_->pointers, sizeof chart_->pointers);
    static_cast<VisitEntryState&>(window_) = state_;
    window_.StreamLength = length_;
    if (length_ >= 0 && length_ < kRecordTextSize) window_.Chart.recordText[length_] = kEofByte;
  }

private:
  DwWindowCl& window_;
  std::unique_ptr<ChartBuffers> chart_;
  VisitEntryState state_;
  int length_;
};
