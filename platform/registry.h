#pragma once

#include <QString>
#include <optional>

// The stand-in's registry: a persistent store of keys below the five roots,
// each key with a default value and named text values. Key and value names
// keep their case but are found ignoring it; key paths are separated by "\"
// and are data only (they never name files). The store is one file in the
// system-state folder, read for every call and replaced in one step after
// every change, so another process (the uninstaller, a test) sees each
// change at once and a crash never loses the store.
//
// Results are error numbers as the C library knows them: 0 for success,
// ENOENT for a missing key or value, EACCES for a key or value that is made
// unwritable, EIO when the store cannot be read or saved.
namespace platform::registry {

enum class Root { LocalMachine, ClassesRoot, CurrentUser, CurrentConfig, Users };

// The root of the exact (case-sensitive) Windows name, such as
// "HKEY_LOCAL_MACHINE"; none for any other text.
std::optional<Root> rootFromName(const QString &name);
QString rootName(Root root);

// Reads a value; the empty name is the key's default value.
int queryValue(Root root, const QString &keyPath, const QString &valueName, QString &data);

// Sets the default value of the key, creating the key and its parents as
// needed.
int setDefaultValue(Root root, const QString &keyPath, const QString &data);

// Creates the key and its parents, or finds it.
int createKey(Root root, const QString &keyPath);

// Sets a named value of an existing key.
int setValue(Root root, const QString &keyPath, const QString &valueName, const QString &data);

// Makes the key unwritable: its values, its default value and new keys
// directly below it are refused from now on. The key is created when it is
// missing. The mark lives in the store, so it holds for other processes too.
int lockKey(Root root, const QString &keyPath);
// Makes one value of the key (created when missing) unwritable.
int lockValue(Root root, const QString &keyPath, const QString &valueName);

// The store's file.
QString storeFile();

} // namespace platform::registry
