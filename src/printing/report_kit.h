#pragma once
// What the printed documents share: opening and closing their A4 job on the
// report bridge, the two fonts of their values and labels, drawing texts,
// lines and boxes in black, and formatting numbers by print pictures under
// the regional settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/values/trim.h"

namespace kodavi::report_kit {

struct Font {
    const char* name = "";
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Values and labels of the declaration and the receipts.
inline constexpr Font kValue{"Courier New", 9};
inline constexpr Font kLabel{"MS Sans Serif", 8, true};

// Destination code of a destination text: "PRN" 0, "SCR" 1, anything else 2.
int DestinationCode(std::string_view destination);

// The printable page lines of a job whose page height (report units) the
// library reported: the height less six lines of 15 below 990, else 900.
int PageLinesOf(int pageHeight);

// Opens an A4 portrait job at 96 × 96 with "VNPRN.INI" in Spanish and names
// its document. Answers the page lines, and hands them, line height 15 and
// the destination text to the bridge; 0 when the document could not be
// named (the job is then already ended).
int OpenJob(const std::string& docName, const std::string& destination = "SCR");
// Ends the open page, the document and the job.
void CloseJob();
// A database error while the report reads: the job is dropped without a
// document and the error is shown through the error translation.
void AbandonJob(const DaoError& error);

// VNAttris with an empty font name and every number 0.
void ResetAttributes();
// Black text on white, background mode 0 unless given.
void SetFont(const Font& font, int backMode = 0, int backRed = 255, int backGreen = 255,
             int backBlue = 255);
void Text(const Font& font, const std::string& text, int left, int top, int right, int bottom,
          int align);
// Draws with the attributes last set.
void Text(const std::string& text, int left, int top, int right, int bottom, int align);
void Line(int x1, int y1, int x2, int y2, int red = 0, int green = 0, int blue = 0);
// An outline box; fill (background mode 1) with the given colour when asked.
void Rect(int left, int top, int right, int bottom, bool fill = false, int red = 255,
          int green = 255, int blue = 255);

// The smallest letters a fitted text takes, and the pitch of its lines at
// that size.
inline constexpr int kSmallestFittedSize = 6;
inline constexpr int kSmallestFittedPitch = 8;

// Where the second line of a text of words may start further left, below a
// label of its row, when the rest does not fit below the first line: its
// left edge and its top.
struct Wrapback {
    int left = 0;
    int top = 0;
};

// Words of one line (a name, an address, an agent's line) in a fixed-pitch
// face (Courier New), printed whole: in its box at the face's size when it
// fits, else at the largest size down to kSmallestFittedSize that fits;
// else widened into the free space of its row up to `roomRight`; else, when
// `secondLine`, on two lines of that smallest size from the box's top (a
// line every kSmallestFittedPitch units), broken at a blank: the last one
// that leaves a first line that fits and a rest that fits below it, or from
// `wrapback` when given; only a rest that fits neither is broken where the
// first line is full. The font set before is set again afterwards.
void FittedWords(const Font& font, const std::string& text, int left, int top, int right,
                 int bottom, int roomRight, bool secondLine,
                 std::optional<Wrapback> wrapback = std::nullopt);
// A text of several words in a fixed-pitch face, printed whole inside its
// box: its own lines (at "\n" or "\r\n"; blank ones keep their place but
// for those before and after the text), each broken at blanks into lines as
// wide as the box (a word longer than a line where the line is full), from
// the box's top, each line aligned by `align` (0 left, 1 centred, 2 right);
// at the face's size when the lines fit the box's height, else at the
// largest size down to kSmallestFittedSize at which they do. Lines too many
// for the box even then are printed as one run of words, broken at blanks
// only. The font set before is set again afterwards.
void WrappedText(const Font& font, const std::string& text, int left, int top, int right,
                 int bottom, int align);
// A value in a fixed-pitch face on one line: at the face's size when it fits
// its box, else at the largest size down to kSmallestFittedSize that fits,
// on the same baseline. The font set before is set again afterwards.
void FittedText(const Font& font, const std::string& text, int left, int top, int right,
                int bottom, int align);
// The width in report units of `letters` letters of Courier New.
double FixedPitchWidth(int letters, int points);

// A number by a print picture with the separators of the regional settings.
std::string Num(Money value, std::string_view picture);
std::string Num(int64_t value, std::string_view picture);
// A date by its picture ("dd/mm/yyyy", "dd/mm/yy"); the empty date is blank.
std::string Day(Date value, std::string_view picture);
// The text picture ">": capitals.
std::string Upper(const std::string& text);
// Blanks trimmed, under the names the documents use.
inline std::string Trim(const std::string& text) { return TrimBlanks(text); }
inline std::string TrimRight(const std::string& text) { return TrimTrailingBlanks(text); }

}  // namespace kodavi::report_kit
