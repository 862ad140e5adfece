// Qt's own dialogs speak the desktop's language: run under LANG=pl_PL.UTF-8 the
// file dialog reads in Polish; under a language Qt has no translation for, in
// English. Each run names the language it expects as its one argument.

#include "qt_test_support.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::string expectedLanguage;

struct DialogTexts {
    QString lookIn, cancel, ok;
};

const std::map<std::string, DialogTexts> kTexts = {
    {"pl", {"Szukaj w:", "Anuluj", "OK"}},
    {"en", {"Look in:", "Cancel", "OK"}},
};

TEST(QtLocaleTest, DialogsSpeakTheDesktopsLanguage) {
    const auto texts = kTexts.find(expectedLanguage);
    ASSERT_NE(texts, kTexts.end()) << "no texts known for \"" << expectedLanguage << '"';
    components::Form owner("Form1");
    components::OpenDialog dialog(owner);
    dialog.Filter = "Logi (*.CSV)|*.CSV";

    testing_support::WhenShown<QFileDialog>([&](QFileDialog* box) {
        auto* lookIn = box->findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), texts->second.lookIn);
        bool cancelShown = false;
        for (auto* button : box->findChildren<QPushButton*>())
            cancelShown |= button->text().remove('&') == texts->second.cancel;
        EXPECT_TRUE(cancelShown) << "no button reads " << texts->second.cancel.toStdString();
        box->reject();
    });
    EXPECT_FALSE(testing_support::QtBackend().ExecuteOpenDialog(dialog, owner));

    testing_support::WhenShown<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->button(QMessageBox::Ok)->text().remove('&'), texts->second.ok);
        box->accept();
    });
    testing_support::QtBackend().ShowErrorBox("File not found.", "Trasolin");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) expectedLanguage = argv[1];
    return RUN_ALL_TESTS();
}
