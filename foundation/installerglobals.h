#pragma once

#include <QString>

// The installer's program-wide settings, settled by the start-up before the
// wizard exists and read by the engine and the wizard. They live in the
// foundation so that the engine can be built and tested without the wizard.

// Root directory of the installation medium, in native separators with a
// final separator.
extern QString mediaRoot;
// The interface language: "de", "en" or "fr" (in the case the user gave).
extern QString uiLanguage;
// -ignoreSpecialCheckResult: failed level checks count as passed.
extern bool ignoreSpecialCheckResult;
// -noAdminCheck: products that demand administrator rights may be chosen.
extern bool noAdminCheck;
