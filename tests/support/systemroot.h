#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The stand-in's system root (registry, desktops, start menus) in a
// temporary folder of its own while the object lives; the root set before
// comes back afterwards.
class TestSystemRoot
{
public:
    TestSystemRoot();
    ~TestSystemRoot();
    TestSystemRoot(const TestSystemRoot &) = delete;
    TestSystemRoot &operator=(const TestSystemRoot &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    const bool m_wasSet;
    const QByteArray m_previous;
    QTemporaryDir m_dir;
};
