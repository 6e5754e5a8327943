#pragma once
// Reading printed documents back in tests: the text of a PDF through the
// poppler tools (pdftotext, pdfinfo), and the boxes of its words on each page.
#include <map>
#include <string>
#include <vector>

#include "runtime/reports/report_document.h"

namespace kodavi::testing {

// Runs a shell command and returns what it wrote to standard output.
std::string RunTool(const std::string& command);
// A path in single quotes for a shell command.
std::string Quote(const std::string& path);

// pdftotext -layout: the pages' text, pages separated by a form feed.
std::string PdfText(const std::string& pdf);
// The text of each page (pdftotext -layout, split at the form feeds).
std::vector<std::string> PdfPages(const std::string& pdf);

// Word boxes of pdftotext -bbox, in points (1/72 inch): one report unit is
// 0.75 point.
struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// The last box of each word of the whole document.
std::map<std::string, WordBox> WordBoxes(const std::string& pdf);

struct PdfWord {
    int page = 0;  // from 0
    std::string text;
    WordBox box;
};
// Every word in reading order, with its page.
std::vector<PdfWord> PdfWords(const std::string& pdf);
// How many of the words are exactly `text`.
int CountWord(const std::vector<PdfWord>& words, const std::string& text);

// Writes the document as a PDF into `path` (fails the test when it cannot)
// and returns the path.
std::string WritePdf(const ReportDocument& doc, const std::string& path);

}  // namespace kodavi::testing
