// The store's benchmarks, inside a QCoreApplication (Qt Sql needs one to find its drivers).
#include "runner.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return varnelo::bench::RunBenchmarks(argc, argv);
}
