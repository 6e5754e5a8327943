// The companion programs' window and Qt's Spanish texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#include "runtime/qt/companion_window.h"
#include "runtime/qt/qt_translations.h"

namespace kodavi {
namespace {

TEST(CompanionWindow, ARefusedRestoreShowsItsWarningWithTheProgramTitleInSpanish) {
    // A null translator means Qt's Spanish texts could not be loaded, and the test stops there.
    QTranslator* spanish = InstallQtSpanish();
    ASSERT_NE(spanish, nullptr) << "Qt's Spanish translations are not installed";

    const companion::Outcome refused{companion::OutcomeKind::RestoreRefused,
                                     "El archivo x no es una copia."};
    auto window = companion::MakeOutcomeWindow(refused);
    window->show();
    // Processing events lets show() take effect before the visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Kodavi");
    EXPECT_EQ(window->icon(), QMessageBox::Warning);
    EXPECT_EQ(window->text(), QString::fromStdString(refused.message));
    ASSERT_EQ(window->buttons().size(), 1);
    // "Aceptar" appears only through the installed Spanish translation of Qt's Ok button.
    EXPECT_EQ(window->button(QMessageBox::Ok)->text(), "Aceptar");
    window->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(window->isVisible());

    const companion::Outcome done{companion::OutcomeKind::CompactDone, "Compactada."};
    // A successful outcome gets the information icon instead of the warning.
    EXPECT_EQ(companion::MakeOutcomeWindow(done)->icon(), QMessageBox::Information);

    // Off-screen nobody could see the window: the programs only write.
    EXPECT_FALSE(companion::CanShowWindows());

    // The translator is removed before it is deleted, so later tests do not run with it installed.
    QCoreApplication::removeTranslator(spanish);
    delete spanish;
}

}  // namespace
}  // namespace kodavi
