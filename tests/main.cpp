// The test binary's own main: the runner starts before GoogleTest allocates anything or starts
// a thread, as its header asks.
#include "rulare.h"

#include <gtest/gtest.h>

using rulare::start_runner;

int main(int argc, char** argv) {
    start_runner();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
