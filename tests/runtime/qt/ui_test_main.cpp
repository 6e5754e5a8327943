// Entry point of the widget tests: one off-screen QApplication for all.
#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/qt/form_style.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kodavi::InstallFormStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
