// vn_askm_mod — the report prompt
#pragma once
// The report prompt: a small dialog that asks a report's parameters, one row
// per field, each a text box or a list of three choices (the destination
// "Pantalla", "Impresora", "Archivo"). The dialog itself lives in the
// widgets library, which installs it as the ask handler; tests install a
// scripted one.
#include <functional>
#include <string>
#include <vector>

namespace kodavi::report_prompt {

// Field types.
constexpr int kTypeNumber = 0;
constexpr int kTypeDate = 1;
constexpr int kTypeText = 2;
// Control kind of a field: 1 is a list of choices, anything else a text box.
constexpr int kControlList = 1;

struct AskField {
    int type = kTypeText;
    int maxLength = 0;
    std::string label;
    std::vector<std::string> choices;  // list fields: the texts after the label
    std::string picture;
    bool isList = false;
    std::string text;  // text fields: shown at start, typed text afterwards
    int choice = 0;    // list fields: position chosen (0 at start)
};

struct AskRequest {
    std::string title;
    std::string linkTopic;  // "VN_ASK" + the title's first 8 characters, trimmed, + N
    std::vector<AskField> fields;
};

// Shows the dialog; true when the user confirmed, with the fields' text and
// choice updated. False when cancelled or closed.
using AskHandler = std::function<bool(AskRequest& request)>;

// Installs the dialog and returns the previous one. Without a handler every
// prompt counts as cancelled.
AskHandler SetAskHandler(AskHandler handler);

// The answer of a list field for the chosen position: "SCR", "PRN", "FIL"
// (position 0 for anything else, as when nothing was chosen).
std::string ListAnswer(int position);

// Asks `count` fields under `title`. The lists hold one entry per field, the
// first field first: type, maximum length, label text (a list
// field's is "label|choice 1|choice 2|choice 3"), value (in and out),
// picture and control kind. On confirmation `cancelled` is false and every
// value is replaced by the answer (a list field's "SCR", "PRN" or "FIL");
// otherwise `cancelled` is true and the values are unchanged.
void AskParameters(int& count, std::string& title, std::vector<int>& types,
                   std::vector<int>& lengths, std::vector<std::string>& labels,
                   std::vector<std::string>& values, std::vector<std::string>& pictures,
                   std::vector<int>& kinds, bool& cancelled);

// Typing in a text box of the prompt: false drops the key; otherwise `key`
// holds the character to insert (upper-cased for a text field whose
// picture is "@!" or "!" repeated to its maximum length). Backspace (8)
// passes for every type.
bool FilterKey(int type, const std::string& picture, int maxLength, char32_t& key);

}  // namespace kodavi::report_prompt
