#pragma once

#include <QColor>

// The skin of the run, set by the configuration loader and read by the page
// builders. They live in the foundation so that the engine can set them
// without depending on the wizard.

// The background skin: 0 without a skin, 1-3 the skins; another configured
// value stays and counts as a skin.
extern int skinType;
// The two colours of the pages' labels: white text on blue without a skin
// (A on B), white text on dark with one (B on A).
extern QColor skinColorA;
extern QColor skinColorB;
