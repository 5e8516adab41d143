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
    qint64 changedFiles = 0;  // files that differ from the first version's
};

// A set in two versions: the second, an upgrade to put over the first, has
// the same entries, some of its files changed late (in their last byte).
struct BenchVersions
{
    BenchSet first;
    BenchSet second;
};

// Four archives, 20,000 files in about 500 folders, about 340 MB unpacked:
// compressible text and incompressible binaries mixed. In the second
// version a third of the files are changed in their last byte, some of
// them grown or shrunk as well.
BenchVersions manySmallFiles(const QString &folder);

// One archive holding one file of 1 GiB, text and binary stretches mixed;
// the second version changes its last byte.
BenchVersions oneBigFile(const QString &folder);

// Four archives, 200 files of 2 to 8 MiB, text and binary stretches mixed;
// the second version changes the last byte of each.
BenchVersions largeFiles(const QString &folder);

// One archive holding one small file: a run of the installer on it is its
// start and end alone.
BenchSet startUpOnly(const QString &folder);

// One archive holding 65,000 files of one line each in 650 folders: what
// a run costs per file, and removing them.
BenchSet manyTinyFiles(const QString &folder);

// The median of the figures of several rounds; 0 for none.
double median(std::vector<double> values);
