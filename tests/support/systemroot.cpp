/*
 * Points ZERN_SYSTEM_ROOT at a temporary folder while the object lives, then restores the earlier
 * value, or unsets the variable when it was unset before.
 */
#include "tests/support/systemroot.h"

#include <QFile>

TestSystemRoot::TestSystemRoot()
    : m_wasSet(qEnvironmentVariableIsSet("ZERN_SYSTEM_ROOT"))
    , m_previous(qgetenv("ZERN_SYSTEM_ROOT"))
{
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(m_dir.path()));
}

TestSystemRoot::~TestSystemRoot()
{
    if (m_wasSet)
        qputenv("ZERN_SYSTEM_ROOT", m_previous);
    else
        qunsetenv("ZERN_SYSTEM_ROOT");
}
