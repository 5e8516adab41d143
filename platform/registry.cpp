#include "platform/registry.h"

#include "platform/filereading.h"
#include "platform/folderaccess.h"
#include "platform/folderhandle.h"
#include "platform/newfile.h"
#include "platform/systemstate.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <functional>

#include <sys/file.h>

namespace platform::registry {

namespace {

// The store's layout: {"roots": {ROOT NAME: key}}, where a key is
// {"name": its name as first written, "locked": bool,
//  "values": {folded name: {"name", "data", "locked"}},
//  "keys": {folded name: key}}. The default value has the empty name.
const QString rootsField = QStringLiteral("roots");
const QString nameField = QStringLiteral("name");
const QString dataField = QStringLiteral("data");
const QString lockedField = QStringLiteral("locked");
const QString valuesField = QStringLiteral("values");
const QString keysField = QStringLiteral("keys");

using KeyOperation = std::function<int(QJsonObject &key)>;

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

QStringList keySegments(const QString &keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// 0, or why the store could not be read: it lies in the state folder, so a
// link at its name is refused, not followed, and so is anything but a plain
// file of a store's size. A missing store is an empty one.
QByteArray storeName()
{
    return QFile::encodeName(QFileInfo(storeFile()).fileName());
}

int loadStore(const FolderHandle &state, QJsonObject &store)
{
    QByteArray bytes;
    int error = 0;
    if (!readFileInside(state, storeName(), registryStoreReadLimit, bytes, error))
        return error == ENOENT ? 0 : error;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return EIO;
    store = document.object();
    return 0;
}

bool saveStore(const FolderHandle &state, const QJsonObject &store)
{
    // The store's own folder is the state folder held; a link at the
    // store's name is replaced, never written through, and a store its user
    // made private stays private.
    constexpr quint32 permissions = 0644;
    int error = 0;
    return rewriteFileInside(state, storeName(), QJsonDocument(store).toJson(QJsonDocument::Indented), permissions,
                             error);
}

// An exclusive lock on the state folder held, taken by its descriptor: one
// change of the store at a time, across processes, with no lock file to be
// made by a name.
class StoreLock
{
public:
    explicit StoreLock(const FolderHandle &state)
        : m_fd(folderDescriptor(state))
    {
    }
    ~StoreLock()
    {
        if (m_locked)
            ::flock(m_fd, LOCK_UN);
    }
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    bool tryLock(int timeoutMs)
    {
        constexpr int stepMs = 20;
        for (int waited = 0; m_fd >= 0; waited += stepMs) {
            m_locked = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            if (m_locked)
                return true;
            if (errno != EWOULDBLOCK || waited >= timeoutMs)
                return false;
            QThread::msleep(stepMs);
        }
        return false;
    }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// The state folder held, made when `missing` says so; 0 or why not: EACCES
// when another user can change it (in a run with administrator rights),
// ENOENT when it is missing, EIO otherwise.
int takeState(HeldFolder::Missing missing, HeldFolder &state)
{
    QString reason;
    state = takeSystemStateFolder(missing, reason);
    if (state.isHeld())
        return 0;
    if (!whyStateFolderIsNotTrusted().isEmpty())
        return EACCES;
    return QFileInfo::exists(systemStateDirectory()) || missing == HeldFolder::Missing::Made ? EIO : ENOENT;
}

// Walks from `key` down the path, creating missing keys when `create` is
// set (a locked key takes no new keys), and applies `operation` to the last
// key. Changed keys are written back on the way up only on success.
int walk(QJsonObject &key, const QStringList &path, qsizetype depth, bool create,
         const KeyOperation &operation)
{
    if (depth == path.size())
        return operation(key);
    QJsonObject children = key.value(keysField).toObject();
    const QString id = folded(path[depth]);
    QJsonObject child;
    if (children.contains(id)) {
        child = children.value(id).toObject();
    } else {
        if (!create)
            return ENOENT;
        if (key.value(lockedField).toBool())
            return EACCES;
        child.insert(nameField, path[depth]);
    }
    const int result = walk(child, path, depth + 1, create, operation);
    if (result == 0) {
        children.insert(id, child);
        key.insert(keysField, children);
    }
    return result;
}

int readStore(Root root, const QString &keyPath, const KeyOperation &operation)
{
    // A missing state folder holds an empty store.
    HeldFolder state;
    const int taken = takeState(HeldFolder::Missing::Refused, state);
    if (taken != 0 && taken != ENOENT)
        return taken;
    QJsonObject store;
    if (const int error = state.isHeld() ? loadStore(state.folder(), store) : 0)
        return error;
    QJsonObject top = store.value(rootsField).toObject().value(rootName(root)).toObject();
    return walk(top, keySegments(keyPath), 0, false, operation);
}

int changeStore(Root root, const QString &keyPath, const KeyOperation &operation)
{
    // Another process (an uninstaller, a second installer) may change the
    // store meanwhile: one change at a time, read and saved as a whole.
    HeldFolder state;
    if (const int error = takeState(HeldFolder::Missing::Made, state))
        return error;
    StoreLock lock(state.folder());
    if (!lock.tryLock(5000))
        return EIO;
    QJsonObject store;
    if (const int error = loadStore(state.folder(), store))
        return error;
    QJsonObject roots = store.value(rootsField).toObject();
    QJsonObject top = roots.value(rootName(root)).toObject();
    const int result = walk(top, keySegments(keyPath), 0, true, operation);
    if (result != 0)
        return result;
    roots.insert(rootName(root), top);
    store.insert(rootsField, roots);
    return saveStore(state.folder(), store) ? 0 : EIO;
}

int setValueIn(QJsonObject &key, const QString &valueName, const QString &data)
{
    if (key.value(lockedField).toBool())
        return EACCES;
    QJsonObject values = key.value(valuesField).toObject();
    const QString id = folded(valueName);
    QJsonObject value = values.value(id).toObject();
    if (value.value(lockedField).toBool())
        return EACCES;
    if (!value.contains(nameField))
        value.insert(nameField, valueName);
    value.insert(dataField, data);
    values.insert(id, value);
    key.insert(valuesField, values);
    return 0;
}

} // namespace

std::optional<Root> rootFromName(const QString &name)
{
    for (Root root : {Root::LocalMachine, Root::ClassesRoot, Root::CurrentUser, Root::CurrentConfig,
                      Root::Users}) {
        if (rootName(root) == name)
            return root;
    }
    return std::nullopt;
}

QString rootName(Root root)
{
    switch (root) {
    case Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Root::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case Root::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

int queryValue(Root root, const QString &keyPath, const QString &valueName, QString &data)
{
    return readStore(root, keyPath, [&](QJsonObject &key) {
        const QJsonObject value = key.value(valuesField).toObject().value(folded(valueName)).toObject();
        if (!value.contains(dataField))
            return ENOENT;
        data = value.value(dataField).toString();
        return 0;
    });
}

int setDefaultValue(Root root, const QString &keyPath, const QString &data)
{
    return changeStore(root, keyPath,
                       [&](QJsonObject &key) { return setValueIn(key, QString(), data); });
}

int createKey(Root root, const QString &keyPath)
{
    return changeStore(root, keyPath, [](QJsonObject &key) {
        return key.value(lockedField).toBool() ? EACCES : 0;
    });
}

int setValue(Root root, const QString &keyPath, const QString &valueName, const QString &data)
{
    // The key must exist already: find it first, so that a missing key is
    // not created on the way.
    const int found = readStore(root, keyPath, [](QJsonObject &) { return 0; });
    if (found != 0)
        return found;
    return changeStore(root, keyPath,
                       [&](QJsonObject &key) { return setValueIn(key, valueName, data); });
}

int lockKey(Root root, const QString &keyPath)
{
    return changeStore(root, keyPath, [](QJsonObject &key) {
        key.insert(lockedField, true);
        return 0;
    });
}

int lockValue(Root root, const QString &keyPath, const QString &valueName)
{
    return changeStore(root, keyPath, [&](QJsonObject &key) {
        QJsonObject values = key.value(valuesField).toObject();
        const QString id = folded(valueName);
        QJsonObject value = values.value(id).toObject();
        if (!value.contains(nameField))
            value.insert(nameField, valueName);
        value.insert(lockedField, true);
        values.insert(id, value);
        key.insert(valuesField, values);
        return 0;
    });
}

QString storeFile()
{
    return systemStateDirectory() + QStringLiteral("/registry.json");
}

} // namespace platform::registry
