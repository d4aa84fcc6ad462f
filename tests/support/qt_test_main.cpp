#include <QApplication>

#include <gtest/gtest.h>

// Widgets need an application object; it outlives every test.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
