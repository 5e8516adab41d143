#pragma once

#include <QString>

namespace platform {

// The file system a tree walk starts on. A walk stays on it: a folder below
// its start where something else is mounted (another device, or a bind
// mount of a folder, which keeps the device of its source) belongs to what
// is mounted there, and emptying it would destroy data outside the tree.
class FileSystemBoundary
{
public:
    // `root` is the walk's start, as the walk lists it (a link to a folder
    // stands for that folder).
    explicit FileSystemBoundary(const QString &root);

    // True when `path` itself (a link is not followed) lies on another
    // device than the root or is where a file system is mounted; also when
    // either cannot be looked at, so that a walk never enters what it cannot
    // place.
    bool isBeyond(const QString &path) const;

private:
    quint64 m_device = 0;
    bool m_known = false;
};

} // namespace platform
