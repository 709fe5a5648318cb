// The Qt tests' main: one application object for every test, offscreen unless
// the environment names another platform. The plain offscreen platform gets a
// desktop screen that holds the whole window (its own is 800 x 800).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVARA_TEST_SCREENS "/desktop_1920x1200.json");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
