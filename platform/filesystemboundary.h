#pragma once

#include <QtGlobal>

namespace platform {

// The file system a tree walk starts on, taken from the walk's start folder
// held open. A walk stays on it: a folder below its start where something
// else is mounted (another device, or a bind mount of a folder, which keeps
// the device of its source) belongs to what is mounted there, and emptying
// it would destroy data outside the tree. Folders are given as open
// descriptors, so the answer is about the folder the walk holds, whatever
// its path names by now.
class FileSystemBoundary
{
public:
    // `rootFolder` is the descriptor of the walk's start folder.
    explicit FileSystemBoundary(int rootFolder);

    // True when the folder open as `folder` lies on another device than the
    // root or is where a file system is mounted; also when either cannot be
    // looked at, so that a walk never enters what it cannot place.
    bool isBeyond(int folder) const;

private:
    quint64 m_device = 0;
    bool m_known = false;
};

} // namespace platform
