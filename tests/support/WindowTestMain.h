#pragma once

#include "base/Platform.h"

#include <QtTest>

// QTEST_MAIN for the window's tests, ending the process as the programs end theirs
// (Platform::EndProcess) once the tests have run and the application is gone: the libraries' exit
// code, which the programs never run, can wait for ever under Windows.
#define KESTRUNE_WINDOW_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const int status = [&]() -> int {                                                                              \
            TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                    \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                         \
            QTEST_MAIN_SETUP()                                                                                         \
            TestObject tc;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            return QTest::qExec(&tc, argc, argv);                                                                      \
        }();                                                                                                           \
        Platform::EndProcess(status);                                                                                  \
    }
