#pragma once
// Every question the program asks (a yes/no message box or the yes/no dialog
// "Atención!!") and the button it opens on, the one Enter answers with. A
// question whose yes deletes or replaces data opens on its no ("No",
// "Cancelar"), unless the user has just asked for exactly that; the harmless
// ones open on their yes.
//
// The scripted host checks every question it is asked against this list: a
// question that is not listed, or that opens on another button, fails the
// test that reached it, so a new question cannot slip by unseen.
// ProgramQuestions.EachOpensOnItsListedButton reaches every one of them.
#include <string>
#include <string_view>
#include <vector>

namespace kodavi::testing {

struct ProgramQuestion {
    // The question's text; "*" stands for a part that varies (a number, an
    // error's text).
    std::string text;
    // "Sí" or "No" for a message box, "Aceptar" or "Cancelar" for the yes/no
    // dialog.
    std::string opensOn;
};

const std::vector<ProgramQuestion>& ProgramQuestions();

// Whether `text` is the question `pattern` ("*": any run of characters).
bool QuestionMatches(std::string_view pattern, std::string_view text);

// The listed question that `text` is, or nullptr.
const ProgramQuestion* FindProgramQuestion(std::string_view text);

// Called by the scripted host for a question missing from the list, or
// opening on another button than the listed one. In the tests it is a
// failure of the test running (support/question_failure.cpp); a program that
// uses the scripted host without the test framework defines its own.
void ReportQuestionProblem(const std::string& problem);

}  // namespace kodavi::testing
