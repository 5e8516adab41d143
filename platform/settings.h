#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The stand-in's settings, all read from the environment in this one place
// (the README lists them). They let tests and trial runs keep every file the
// system writes below one folder and answer system questions differently from
// this machine (CI runs as root, yet a test must be able to be "no
// administrator").
namespace platform::settings {

// ZERN_SYSTEM_ROOT: when set, the registry store and every special folder
// live below this folder. Empty when unset.
QString systemRoot();

// ZERN_ADMINISTRATOR: "1", "0" or "-1" forces the administrator answer.
std::optional<int> administratorOverride();

// ZERN_PLATFORM: "win32" or "win64" forces the platform name.
std::optional<QString> platformOverride();

// ZERN_WINDOWS_VERSION: the Windows version as major.minor ("6.1") or as the
// number major * 256 + minor ("0x601", "1537").
std::optional<int> windowsVersionOverride();

// ZERN_AUTO_ANSWER: 1 answers every box with its default button, 2 with
// button 2 where there is one; 0 (unset) shows real boxes.
int autoAnswer();

// ZERN_REMOVER_DELAY_MS: the remover's wait before it starts removing, in
// milliseconds (0 or more), in place of its three seconds.
std::optional<int> removerDelayOverride();

// ZERN_FREE_SPACE: a number of bytes reported as the free space of every
// file system, or "fail" to make every free-space query fail (an empty inner
// value). Unset (or any other text): the real figures.
std::optional<std::optional<quint64>> freeSpaceOverride();

// ZERN_AUTO_WIZARD: 1 makes the installer's wizard drive itself with the
// pages' defaults (Next on every page, each installation started, Finish at
// the end), for headless demonstrations and tests.
bool autoWizard();

// ZERN_QUIT_AFTER_FIRST_PAGE: 1 makes the installer report "first page shown"
// on standard error and end as soon as its wizard has painted its first page,
// so a benchmark can time the start.
bool quitAfterFirstPage();

} // namespace platform::settings
