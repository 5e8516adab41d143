#pragma once

#include "wizard/wizardbase.h"

#include <QPixmap>

class QLabel;

// The installer's wizard form: white text on black until a skin is applied,
// a first page `page0` (the products page) with the four background
// pictures stacked on it, and the pictures of the four skins. The wizard
// dialog derives from it. A skin's picture is loaded when it is first asked
// for, and the four labels ask for theirs when they are first painted: the
// products page lays its own picture over them, so a run loads only the
// skin it shows.
class Form1 : public WizardBase
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr, const QString &name = QString(), bool modal = false,
                   Qt::WindowFlags flags = {});

    // The background of a skin (0 plain, 1-3 the skins), loaded on the
    // first call; null for any other value.
    QPixmap backgroundPixmap(int skinType) const;
    // Gives the whole dialog the colours of a skin: blue on white for 0,
    // white on dark for any other value.
    void applySkinPalette(int skinType);

    QWidget *page0;
    QLabel *pixmapLabel1_2;
    QLabel *pixmapLabel4_3_2;
    QLabel *pixmapLabel1;
    QLabel *pixmapLabel1_3;

protected slots:
    virtual void languageChange();

private:
    QLabel *backgroundLabel(const char *name, int skinType, int width);

    // Null until loaded.
    mutable QPixmap skinBackground0;
    mutable QPixmap skinBackground1;
    mutable QPixmap skinBackground2;
    mutable QPixmap skinBackground3;
};
