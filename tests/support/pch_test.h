#pragma once
// The test programs' shared header: GoogleTest on top of the header of the layer under test.
#include ORVANTA_TEST_PCH_BASE
#include <QtCore/QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef ORVANTA_TEST_PCH_GUI
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#endif
