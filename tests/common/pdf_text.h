// What a printed PDF holds, read back with pdftotext -bbox (poppler-utils):
// the PDFs a test printed, and their pages with the words and where each
// word stands.
#pragma once

#include "platform/process.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The PDFs printed into folder, in the order printed (their names sort so).
inline std::vector<std::string> PdfsIn(const std::string& folder) {
  std::vector<std::string> pdfs;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path().string());
  std::sort(pdfs.begin(), pdfs.end());
  return pdfs;
}

// pdftotext -bbox of a PDF, written beside it: its pages with their sizes
// and its words with their boxes, as XHTML. Empty, and a failure, when
// pdftotext could not read it.
inline std::string PdfBoxText(const std::string& pdf) {
  const std::string html = pdf + ".html";
  int exitCode = -1;
  EXPECT_EQ(process::Start("pdftotext", {"-bbox", pdf, html}, "", process::Wait::Yes, &exitCode), 0)
      << "pdftotext could not be started";
  EXPECT_EQ(exitCode, 0) << pdf;
  std::string text = FileText(html);
  EXPECT_FALSE(text.empty()) << html;
  return text;
}

// A word of a PDF page with its box in points from the top left corner of
// the paper.
struct PdfWord {
  std::string text;  // UTF-8
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
  double width = 0, height = 0;  // points
  std::vector<PdfWord> words;
};

// The pages of a PDF: their size and their words.
inline std::vector<PdfPage> ReadPdfPages(const std::string& pdf) {
  const std::string text = PdfBoxText(pdf);
  std::vector<PdfPage> pages;
  for (size_t at = text.find("<page "); at != std::string::npos; at = text.find("<page ", at + 1)) {
    PdfPage page;
    if (std::sscanf(text.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &page.width, &page.height) != 2) continue;
    const size_t end = text.find("</page>", at);
    for (size_t w = text.find("<word ", at); w != std::string::npos && w < end; w = text.find("<word ", w + 1)) {
      const size_t open = text.find('>', w), close = text.find("</word>", w);
      if (open == std::string::npos || close == std::string::npos) break;
      PdfWord word;
      if (std::sscanf(text.c_str() + w, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &word.xMin,
                      &word.yMin, &word.xMax, &word.yMax) != 4)
        continue;
      word.text = text.substr(open + 1, close - open - 1);
      page.words.push_back(word);
    }
    pages.push_back(page);
  }
  return pages;
}
