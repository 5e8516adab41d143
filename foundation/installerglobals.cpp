/*
 * Defines the program-wide settings with their start-up values: empty strings, both switches off.
 */
#include "foundation/installerglobals.h"

QString mediaRoot;
QString uiLanguage;
bool ignoreSpecialCheckResult = false;
bool noAdminCheck = false;
