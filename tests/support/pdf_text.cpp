/*
 * Extracts a PDF's text with the pdftotext tool, either as layout text split into pages or as
 * words with their bounding boxes. It also writes report documents to PDF so the tests can read
 * them back.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>

#include "runtime/reports/report_render.h"

namespace kodavi::testing {

// Reads the command's standard output through popen until it ends; the result is empty when the
// pipe cannot be opened.
std::string RunTool(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

// Single quotes keep spaces in the path from splitting the shell command.
std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

std::string PdfText(const std::string& pdf) {
    return RunTool("pdftotext -layout " + Quote(pdf) + " -");
}

std::vector<std::string> PdfPages(const std::string& pdf) {
    std::vector<std::string> pages;
    const std::string text = PdfText(pdf);
    std::size_t from = 0;
    // pdftotext ends each page with a form feed, so the text A, form feed, B, form feed gives the
    // pages "A" and "B".
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    // A tail after the last form feed counts as a page only if it holds something other than
    // spaces and newlines.
    if (from < text.size() && text.find_first_not_of("\n ", from) != std::string::npos)
        pages.push_back(text.substr(from));
    return pages;
}

namespace {
// Compiled once; groups 1 to 4 are xMin, yMin, xMax and yMax, and group 5 is the word's text.
const std::regex& WordPattern() {
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    return word;
}
}  // namespace

std::map<std::string, WordBox> WordBoxes(const std::string& pdf) {
    std::map<std::string, WordBox> boxes;
    // A word that appears twice keeps the box of its last occurrence.
    for (const PdfWord& w : PdfWords(pdf)) boxes[w.text] = w.box;
    return boxes;
}

std::vector<PdfWord> PdfWords(const std::string& pdf) {
    const std::string html = RunTool("pdftotext -bbox " + Quote(pdf) + " -");
    std::vector<PdfWord> words;
    // Starts at -1 so that the first page tag makes it 0.
    int page = -1;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t nextPage = html.find("<page ", pos);
        const std::size_t nextWord = html.find("<word ", pos);
        if (nextWord == std::string::npos) break;
        if (nextPage != std::string::npos && nextPage < nextWord) {
            ++page;
            // Skips past "<page " (6 characters) so the same tag is not found again.
            pos = nextPage + 6;
            continue;
        }
        const std::size_t end = html.find("</word>", nextWord);
        if (end == std::string::npos) break;
        // 7 is the length of "</word>", so the piece holds the whole element.
        const std::string one = html.substr(nextWord, end + 7 - nextWord);
        std::smatch m;
        // Elements that do not match the pattern are skipped.
        if (std::regex_match(one, m, WordPattern())) {
            std::string text = m[5];
            // pdftotext escapes the markup characters.
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                           {"&lt;", "<"},
                                           {"&gt;", ">"},
                                           {"&quot;", "\""},
                                           {"&apos;", "'"}}) {
                for (std::size_t at; (at = text.find(from)) != std::string::npos;)
                    text.replace(at, from.size(), to);
            }
            words.push_back({page, text,
                             {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])}});
        }
        pos = end + 7;
    }
    return words;
}

std::string WritePdf(const ReportDocument& doc, const std::string& path) {
    std::string error;
    // A failed write is recorded as a non-fatal test failure along with the error text; the path
    // is returned either way.
    EXPECT_TRUE(WriteReportPdf(doc, path, &error)) << error;
    return path;
}

int CountWord(const std::vector<PdfWord>& words, const std::string& text) {
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [&](const PdfWord& w) { return w.text == text; }));
}

}  // namespace kodavi::testing
