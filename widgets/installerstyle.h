#pragma once

#include <QProxyStyle>

// The style of the installer's windows: Fusion, drawing the skins' colours
// as their palettes give them. Fusion lightens and shades the button colour
// for push buttons and list headers, which takes their labels below a
// readable contrast; here their faces are flat in the button colour. It
// also draws the frame of a field a shade darker than the window colour,
// which vanishes on the dark skins; there the frame is drawn as the
// indicators' frames are (see indicatorPalette). The check boxes of list
// items are drawn in the list's text colour.
class InstallerStyle : public QProxyStyle
{
    Q_OBJECT
public:
    InstallerStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// Makes a new InstallerStyle the application's style.
void useInstallerStyle();
