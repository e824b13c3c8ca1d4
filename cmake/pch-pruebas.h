// The tests' and benchmarks' precompiled header: the program's, plus the test frameworks.
#include "pch.h"
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
