/*
 * Helpers over the page model: listing a page's texts, mapping a Windows font name to an installed
 * family, computing the placement that keeps a drawing inside the sheet margins, and filling in
 * the page count. They share no state. ResolvePageCount writes the number of pages present when it
 * runs, so it belongs after the last page is added.
 */
#include "runtime/reports/report_document.h"

#include <algorithm>
#include <cctype>

namespace kodavi {

std::vector<std::string> ReportDocument::PageTexts(std::size_t page) const {
    std::vector<std::string> texts;
    // A page index past the end yields an empty list rather than an error.
    if (page >= pages.size()) return texts;
    for (const ReportItem& item : pages[page].items)
        if (item.kind == ReportItemKind::Text) texts.push_back(item.text);
    return texts;
}

std::string ReportFontFamily(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Substrings are matched on the lower-cased name, and monospace is tested first, so a name
    // containing both "mono" and "serif" becomes Liberation Mono.
    if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos)
        return "Liberation Mono";
    if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos) {
        // "MS Sans Serif" is a sans face despite its name.
        if (lower.find("sans") == std::string::npos) return "Liberation Serif";
    }
    return "Liberation Sans";
}

ReportPlacement PlaceWithinMargins(const ReportExtent& marks, double width, double height,
                                   double marginX, double marginY) {
    ReportPlacement place;
    // An empty extent, or a sheet no larger than its two margins, gives the identity placement:
    // scale 1, no move.
    if (marks.empty() || width <= 2 * marginX || height <= 2 * marginY) return place;
    // The drawing is never enlarged, because 1 caps the scale. For example, marks spanning 900
    // units on a 794-wide sheet with margins of 19 give (794 - 38) / 900 = 0.84.
    place.scale = std::min({1.0, (width - 2 * marginX) / (marks.right - marks.left),
                            (height - 2 * marginY) / (marks.bottom - marks.top)});
    // Reduced about the centre; then the least move that brings both ends
    // inside the margins (after the reduction they fit between them).
    auto offset = [&](double low, double high, double size, double margin) {
        const double centred = (1 - place.scale) * size / 2;
        low = place.scale * low + centred;
        high = place.scale * high + centred;
        // The low end is too close to the edge, so the drawing shifts by exactly the shortfall.
        // For example, at scale 1 with marks starting at 10 and a margin of 19, centred is 0 and
        // the offset is 9.
        if (low < margin) return centred + margin - low;
        if (high > size - margin) return centred + (size - margin) - high;
        return centred;
    };
    place.dx = offset(marks.left, marks.right, width, marginX);
    place.dy = offset(marks.top, marks.bottom, height, marginY);
    return place;
}

void ResolvePageCount(ReportDocument& doc) {
    const std::string placeholder = kReportPageCountPlaceholder;
    const std::string count = std::to_string(doc.pages.size());
    for (ReportPage& page : doc.pages) {
        for (ReportItem& item : page.items) {
            if (item.kind != ReportItemKind::Text) continue;
            std::size_t at = 0;
            while ((at = item.text.find(placeholder, at)) != std::string::npos) {
                item.text.replace(at, placeholder.size(), count);
                // The search resumes after the inserted digits, so replaced text is never scanned
                // again.
                at += count.size();
            }
        }
    }
}

}  // namespace kodavi
