#include "printing/report_kit.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/database/error_translation.h"
#include "runtime/values/regional.h"
#include "runtime/reports/report_viewer_settings.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/utf8.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::report_kit {

int DestinationCode(std::string_view destination) {
    if (destination == "PRN") return 0;
    if (destination == "SCR") return 1;
    return 2;
}

int PageLinesOf(int pageHeight) {
    return pageHeight < 990 ? pageHeight - 90 : 900;
}

int OpenJob(const std::string& docName, const std::string& destination) {
    ReportBridge& rv = ReportBridge::Instance();
    std::string language = "spa";
    report_viewer_settings::SetLanguage(language);
    int px = 96, py = 96;
    rv.VNPrintInit(DestinationCode(destination), px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838,
                   11906, 0, 1, 1, 0, 1, 1);
    if (rv.VNSetDocName(docName) == 0) {
        rv.VNEndPrinter();
        return 0;
    }
    const int lines = PageLinesOf(py);
    rv.PageLines = lines;
    rv.LineHeight = 15;
    rv.Output = destination;
    return lines;
}

void CloseJob() {
    ReportBridge& rv = ReportBridge::Instance();
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
}

void AbandonJob(const DaoError& error) {
    ReportBridge::Instance().VNEndPrinter();
    db_errors::HandleError(error);
}

void ResetAttributes() {
    ReportBridge::Instance().VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void SetFont(const Font& f, int backMode, int backRed, int backGreen, int backBlue) {
    ReportBridge::Instance().VNAttris(f.name, f.size, f.bold, f.italic, f.underline, 0, 0, 0, 0, 0,
                                 backMode, backRed, backGreen, backBlue);
}

void Text(const Font& f, const std::string& text, int left, int top, int right, int bottom,
          int align) {
    SetFont(f);
    ReportBridge::Instance().VNDrawText(text, left, top, right, bottom, align);
}

void Text(const std::string& text, int left, int top, int right, int bottom, int align) {
    ReportBridge::Instance().VNDrawText(text, left, top, right, bottom, align);
}

void Line(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    ReportBridge::Instance().VnDrawLine(x1, y1, x2, y2, 1, red, green, blue);
}

void Rect(int left, int top, int right, int bottom, bool fill, int red, int green, int blue) {
    ReportBridge::Instance().VnDrawRect(left, top, right, bottom, 1, 0, 0, 0, fill ? 1 : 0, red,
                                   green, blue);
}

// The advance of one letter of Courier New (and of the face that stands in
// for it) is 0.6 of its size.
double FixedPitchWidth(int letters, int points) {
    return letters * 0.6001 * points * 96.0 / 72.0;
}

namespace {
int LettersFitting(int width, int points) {
    return static_cast<int>(width / FixedPitchWidth(1, points));
}
// The largest size from the font's own down to the smallest at which the
// letters fit the width; 0 when none does.
int FittingSize(const Font& font, int letters, int width) {
    for (int points = font.size; points >= kSmallestFittedSize; --points)
        if (letters <= LettersFitting(width, points)) return points;
    return 0;
}
}  // namespace

void FittedText(const Font& font, const std::string& text, int left, int top, int right,
                int bottom, int align) {
    const int points = FittingSize(font, static_cast<int>(utf8::Length(text)), right - left);
    if (points == 0 || points == font.size) {
        Text(font, text, left, top, right, bottom, align);
        return;
    }
    // The ascent is 0.83 of the size: the smaller letters stand lower by
    // the difference, on the line of their neighbours.
    Font f = font;
    f.size = points;
    const int lower = static_cast<int>(0.8333 * (font.size - points) * 96.0 / 72.0);
    Text(f, text, left, top + lower, right, bottom, align);
    SetFont(font);
}

namespace {
// The text cut `bytes` in: the head without its trailing blanks, the rest
// without its leading ones.
std::pair<std::string, std::string> CutAt(const std::string& text, std::size_t bytes) {
    const std::string rest = text.substr(bytes);
    return {TrimRight(text.substr(0, bytes)),
            rest.substr(std::min(rest.find_first_not_of(' '), rest.size()))};
}

// The first line of at most `perLine` letters, broken at the last blank
// that fits (where the line is full when none does), and the rest.
std::pair<std::string, std::string> FirstLine(const std::string& text, int perLine) {
    if (static_cast<int>(utf8::Length(text)) <= perLine) return {text, {}};
    const std::string head = utf8::Cut(text, perLine + 1);
    const std::size_t blank = head.rfind(' ');
    if (blank != std::string::npos && !TrimRight(head.substr(0, blank)).empty())
        return CutAt(text, blank);
    return CutAt(text, utf8::Cut(text, std::max(perLine, 1)).size());
}

// The text's lines of at most `perLine` letters, each broken as FirstLine
// breaks it.
std::vector<std::string> BreakAtBlanks(const std::string& text, int perLine) {
    std::vector<std::string> lines;
    std::string rest = Trim(text);
    while (!rest.empty()) {
        auto [line, next] = FirstLine(rest, perLine);
        lines.push_back(std::move(line));
        rest = std::move(next);
    }
    return lines;
}

// The text's own lines, at its line breaks ("\n" or "\r\n"), without
// the blank ones before and after them.
std::vector<std::string> OwnLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? end : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(Trim(line));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    auto blank = [](const std::string& line) { return line.empty(); };
    lines.erase(lines.begin(), std::find_if_not(lines.begin(), lines.end(), blank));
    lines.erase(std::find_if_not(lines.rbegin(), lines.rend(), blank).base(), lines.end());
    return lines;
}

// Lines of a wrapped text follow each other at a little more than their
// size.
int LinePitch(int points) {
    return static_cast<int>(std::ceil(points * 96.0 / 72.0 * 1.15));
}
}  // namespace

void FittedWords(const Font& font, const std::string& text, int left, int top, int right,
                 int bottom, int roomRight, bool secondLine, std::optional<Wrapback> wrapback) {
    const std::string whole = TrimRight(text);
    const int letters = static_cast<int>(utf8::Length(whole));
    auto draw = [&](int points, const std::string& s, int l, int r, int t, int b) {
        Font f = font;
        f.size = points;
        Text(f, s, l, t, r, b, 0);
    };
    for (int r : {right, std::max(right, roomRight)}) {
        if (const int points = FittingSize(font, letters, r - left)) {
            draw(points, whole, left, r, top, bottom);
            SetFont(font);
            return;
        }
    }
    const int r = std::max(right, roomRight);
    if (!secondLine) {
        draw(kSmallestFittedSize, whole, left, r, top, bottom);
        SetFont(font);
        return;
    }
    // Broken at a blank when the rest fits below the first line, or from
    // the wrapback; else where the first line is full.
    const int perLine = LettersFitting(r - left, kSmallestFittedSize);
    auto [first, second] = FirstLine(whole, perLine);
    const int rest = static_cast<int>(utf8::Length(second));
    int secondLeft = left, secondTop = top + kSmallestFittedPitch;
    if (rest > perLine) {
        if (wrapback && rest <= LettersFitting(r - wrapback->left, kSmallestFittedSize)) {
            secondLeft = wrapback->left;
            secondTop = wrapback->top;
        } else {
            std::tie(first, second) = CutAt(whole, utf8::Cut(whole, perLine).size());
        }
    }
    draw(kSmallestFittedSize, first, left, r, top, top + kSmallestFittedPitch);
    draw(kSmallestFittedSize, second, secondLeft, r, secondTop,
         secondTop + kSmallestFittedPitch);
    SetFont(font);
}

void WrappedText(const Font& font, const std::string& text, int left, int top, int right,
                 int bottom, int align) {
    Font f = font;
    std::vector<std::string> lines;
    // The largest size down to the smallest at which the paragraphs, each
    // broken at blanks, fit the box's height; false when none does.
    auto fit = [&](const std::vector<std::string>& paragraphs) {
        for (f.size = font.size;; --f.size) {
            lines.clear();
            for (const std::string& paragraph : paragraphs) {
                std::vector<std::string> broken =
                    BreakAtBlanks(paragraph, LettersFitting(right - left, f.size));
                if (broken.empty()) broken.emplace_back();  // a blank line keeps its place
                lines.insert(lines.end(), std::make_move_iterator(broken.begin()),
                             std::make_move_iterator(broken.end()));
            }
            if (static_cast<int>(lines.size()) * LinePitch(f.size) <= bottom - top) return true;
            if (f.size <= kSmallestFittedSize) return false;
        }
    };
    const std::vector<std::string> own = OwnLines(text);
    if (!fit(own)) {
        // Too many lines even in the smallest letters: the words run on,
        // whole, rather than past the box.
        std::string run;
        for (const std::string& line : own)
            if (!line.empty()) run += (run.empty() ? "" : " ") + line;
        fit({run});
    }
    if (lines.empty()) lines.emplace_back();
    const int pitch = LinePitch(f.size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int t = top + static_cast<int>(i) * pitch;
        Text(f, lines[i], left, t, right, std::min(bottom, t + pitch), align & 3);
    }
    SetFont(font);
}

std::string Num(Money value, std::string_view picture) {
    return regional::FormatNumber(value, picture);
}

std::string Num(int64_t value, std::string_view picture) {
    return regional::FormatNumber(Money::fromInt(value), picture);
}

std::string Day(Date value, std::string_view picture) {
    return date_rules::FormatDate(value, picture);
}

std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

}  // namespace kodavi::report_kit
