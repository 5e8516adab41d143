#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The archives the extraction benchmarks unpack, made from a fixed seed on
// the first run and kept in their folder for the runs after it (nothing of
// them is committed).
struct BenchSet
{
    QString label;
    QString folder;        // the archives lie here
    QStringList archives;  // file names, in the order of unpacking
    qint64 entries = 0;    // files and folders
    qint64 files = 0;
    qint64 unpackedBytes = 0;
    qint64 zippedBytes = 0;
};

// Four archives, 20,000 files in about 500 folders, about 340 MB unpacked:
// compressible text and incompressible binaries mixed.
BenchSet manySmallFiles(const QString &folder);

// One archive holding one file of 1 GiB, text and binary stretches mixed.
BenchSet oneBigFile(const QString &folder);

// One archive holding one small file: a run of the installer on it is its
// start and end alone.
BenchSet startUpOnly(const QString &folder);

// One archive holding 65,000 files of one line each in 650 folders: what
// a run costs per file, and removing them.
BenchSet manyTinyFiles(const QString &folder);

// The median of the figures of several rounds; 0 for none.
double median(std::vector<double> values);
