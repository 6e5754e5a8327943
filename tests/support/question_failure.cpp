// A question off the program's list fails the test that met it.
#include <gtest/gtest.h>

#include "support/program_questions.h"

namespace kodavi::testing {

void ReportQuestionProblem(const std::string& problem) { ADD_FAILURE() << problem; }

}  // namespace kodavi::testing
