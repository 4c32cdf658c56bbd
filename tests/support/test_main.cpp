// The main of every GoogleTest program: a QApplication first (the controls are widgets and the
// run time reads the screen and the palette), then the tests. An answer queued for an
// unattended window that fitted none of its buttons, and that no test took back to check it,
// fails the program: the test that queued it passed by accident.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>

#include "forms/unattended.h"

namespace {

class UnfitAnswers : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        for (const QString &unfit : ctl::Unattended::takeUnfitAnswers()) {
            std::fprintf(stderr, "%s.%s: unattended %s\n", test.test_suite_name(), test.name(),
                         qPrintable(unfit));
            found = true;
        }
    }
    bool found = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto *unfit = new UnfitAnswers;
    ::testing::UnitTest::GetInstance()->listeners().Append(unfit); // owned by the listeners
    const int status = RUN_ALL_TESTS();
    return status != 0 || unfit->found ? 1 : 0;
}
