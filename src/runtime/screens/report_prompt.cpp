/*
 * Builds the request for a report's parameter dialog from parallel per-field vectors, hands it to
 * the installed ask handler, and copies the answers back; it also filters keys typed into the
 * dialog's text boxes. The handler lives in a function-local static that SetAskHandler replaces
 * and AskParameters reads once per call. A list field carries its label and choices in one
 * bar-separated string, and its chosen position comes back as a three-letter code from ListAnswer.
 */
#include "runtime/screens/report_prompt.h"

#include <algorithm>
#include <utility>

#include <QChar>
#include <QString>

namespace kodavi::report_prompt {

namespace {

AskHandler& Handler() {
    // Starts empty, which AskParameters treats as a cancelled prompt.
    static AskHandler handler;
    return handler;
}

// Always returns at least one part, so parts.front() is valid: "Dest|A|B|C" gives four parts, ""
// gives one empty part, and "a||b" keeps the empty middle part.
std::vector<std::string> SplitBars(const std::string& spec) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = spec.find('|', start);
        parts.push_back(spec.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

template <typename T>
T EntryOr(const std::vector<T>& list, std::size_t i, T fallback) {
    // Lets the lists be shorter than count; missing entries take the fallback.
    return i < list.size() ? list[i] : fallback;
}

}  // namespace

AskHandler SetAskHandler(AskHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

std::string ListAnswer(int position) {
    // Any position other than 1 or 2, including 0 and negative values, gives "SCR".
    switch (position) {
        case 1: return "PRN";
        case 2: return "FIL";
        default: return "SCR";
    }
}

void AskParameters(int& count, std::string& title, std::vector<int>& types,
                   std::vector<int>& lengths, std::vector<std::string>& labels,
                   std::vector<std::string>& values, std::vector<std::string>& pictures,
                   std::vector<int>& kinds, bool& cancelled) {
    // Set first, so every early return reports a cancellation.
    cancelled = true;
    // A negative count is taken as zero fields.
    const int n = std::max(count, 0);

    AskRequest request;
    request.title = title;
    // left counts characters, not bytes: "  Ventas mensuales" gives "  Ventas", trimmed to
    // "Ventas"; with 3 fields the topic is "VN_ASKVentas3".
    QString topic = QString::fromStdString(title).left(8).trimmed();
    request.linkTopic = "VN_ASK" + topic.toStdString() + std::to_string(n);
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        AskField field;
        field.type = EntryOr(types, k, kTypeText);
        field.maxLength = EntryOr(lengths, k, 0);
        field.picture = EntryOr(pictures, k, std::string());
        // A list field's text stays empty; its choice starts at 0.
        field.isList = EntryOr(kinds, k, 0) == kControlList;
        const std::string spec = EntryOr(labels, k, std::string());
        if (field.isList) {
            std::vector<std::string> parts = SplitBars(spec);
            field.label = parts.front();
            field.choices.assign(parts.begin() + 1, parts.end());
        } else {
            field.label = spec;
            field.text = EntryOr(values, k, std::string());
        }
        request.fields.push_back(std::move(field));
    }

    const AskHandler& handler = Handler();
    // With no handler, or when the handler returns false, the values are left untouched.
    if (!handler || !handler(request)) return;

    cancelled = false;
    // values grows to count so every field gets an answer; entries beyond count are left as they
    // were.
    if (values.size() < static_cast<std::size_t>(n)) values.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const AskField& field = request.fields[static_cast<std::size_t>(i)];
        values[static_cast<std::size_t>(i)] = field.isList ? ListAnswer(field.choice) : field.text;
    }
}

bool FilterKey(int type, const std::string& picture, int maxLength, char32_t& key) {
    constexpr char32_t kBackspace = 8;
    auto isDigit = [&] { return key >= U'0' && key <= U'9'; };
    switch (type) {
        case kTypeNumber:
            return isDigit() || key == U'.' || key == U'-' || key == kBackspace;
        case kTypeDate:
            return isDigit() || key == U'.' || key == U'/' || key == U'-' || key == kBackspace;
        case kTypeText: {
            // Upper-cases only for "@!" or for exactly maxLength '!' characters, e.g. "!!!" with
            // maxLength 3; with maxLength 0 only "@!" does.
            const bool upper =
                picture == "@!" ||
                (maxLength > 0 && picture == std::string(static_cast<std::size_t>(maxLength), '!'));
            if (upper) key = QChar::toUpper(key);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace kodavi::report_prompt
