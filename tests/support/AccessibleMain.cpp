// The test main of the tests that look at a program through the screen readers' bus: the
// AT-SPI client library is set up before the first test and closed after the last.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    atspi_init();
    const int result = RUN_ALL_TESTS();
    atspi_exit();
    return result;
}
