/*
 * Sets up the wizard's main form: its palette, title font, first page and four stacked background
 * labels, one for each skin. Each palette is built from RoleColours rows that setGroup writes into
 * every colour group; designerPalette is applied at construction, and applySkinPalette switches to
 * the plain or dark set once a skin is chosen. Background pictures are loaded from resources into
 * the skinBackground members on first request and returned from there afterwards. LazyPictureLabel
 * defers that request until its label is first painted, so a picture is loaded only when it is
 * actually drawn.
 */
#include "wizard/form1.h"

#include "images/installercolours.h"

#include <QLabel>

#include <functional>
#include <utility>

namespace {

// Height in pixels of each background label.
constexpr int pageHeight = 493;

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor grey(128, 128, 128);

// The colour of each role, in the toolkit's order of roles.
struct RoleColours
{
    // Field order follows the QPalette::ColorRole order, so the brace lists below read position by
    // position against setGroup.
    QColor windowText, button, light, midlight, dark, mid, text, brightText, buttonText, base, window,
        shadow, highlight, highlightedText, link, linkVisited;
};

// Writes all sixteen roles of one colour group from c.
void setGroup(QPalette &palette, QPalette::ColorGroup group, const RoleColours &c)
{
    palette.setColor(group, QPalette::WindowText, c.windowText);
    palette.setColor(group, QPalette::Button, c.button);
    palette.setColor(group, QPalette::Light, c.light);
    palette.setColor(group, QPalette::Midlight, c.midlight);
    palette.setColor(group, QPalette::Dark, c.dark);
    palette.setColor(group, QPalette::Mid, c.mid);
    palette.setColor(group, QPalette::Text, c.text);
    palette.setColor(group, QPalette::BrightText, c.brightText);
    palette.setColor(group, QPalette::ButtonText, c.buttonText);
    palette.setColor(group, QPalette::Base, c.base);
    palette.setColor(group, QPalette::Window, c.window);
    palette.setColor(group, QPalette::Shadow, c.shadow);
    palette.setColor(group, QPalette::Highlight, c.highlight);
    palette.setColor(group, QPalette::HighlightedText, c.highlightedText);
    palette.setColor(group, QPalette::Link, c.link);
    palette.setColor(group, QPalette::LinkVisited, c.linkVisited);
}

// The form's own look before a skin is known: white on black.
QPalette designerPalette()
{
    // Text roles are white, Base, Window and Shadow are black, and the highlight is (0, 0, 128).
    RoleColours normal{white, white, white, white, QColor(127, 127, 127), QColor(170, 170, 170), white, white,
                       white, black, black, black, QColor(0, 0, 128), white, black, black};
    RoleColours disabled = normal;
    // Disabled differs only in the three text roles, which turn grey.
    disabled.windowText = disabled.text = disabled.buttonText = grey;
    QPalette palette;
    setGroup(palette, QPalette::Active, normal);
    setGroup(palette, QPalette::Inactive, normal);
    setGroup(palette, QPalette::Disabled, disabled);
    return palette;
}

// Skin 0: blue text on white.
QPalette plainPalette()
{
    const QColor &blue = installerBlue;
    const QColor light(28, 168, 255), deep(0, 58, 94), mid(0, 78, 126);
    // Active Midlight is (14, 142, 222); the inactive and disabled groups use (0, 134, 217)
    // instead.
    RoleColours active{blue, blue, light, QColor(14, 142, 222), deep, mid, blue, white,
                       white, white, white, black, blue, white, black, black};
    RoleColours inactive = active;
    inactive.midlight = QColor(0, 134, 217);
    RoleColours disabled = inactive;
    disabled.windowText = disabled.text = disabled.buttonText = grey;
    QPalette palette;
    setGroup(palette, QPalette::Active, active);
    setGroup(palette, QPalette::Inactive, inactive);
    setGroup(palette, QPalette::Disabled, disabled);
    return palette;
}

// Skins 1-3 (and any other value): white text on dark.
QPalette skinPalette()
{
    const QColor &dark = installerDark;
    // ButtonText, Base, Window and Shadow all take installerDark, with installerBlue as the
    // highlight.
    RoleColours normal{white, white, white, white, QColor(127, 127, 127), QColor(170, 170, 170), white, white,
                       dark, dark, dark, dark, installerBlue, white, dark, dark};
    RoleColours disabled = normal;
    disabled.windowText = disabled.text = disabled.buttonText = grey;
    QPalette palette;
    setGroup(palette, QPalette::Active, normal);
    setGroup(palette, QPalette::Inactive, normal);
    setGroup(palette, QPalette::Disabled, disabled);
    return palette;
}

// A label that asks for its picture when it is first painted.
class LazyPictureLabel : public QLabel
{
public:
    LazyPictureLabel(QWidget *parent, std::function<QPixmap()> picture)
        : QLabel(parent)
        , m_picture(std::move(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Setting the picture asks for one more paint, once; this one shows
        // it already.
        if (m_picture)
            setPixmap(std::exchange(m_picture, nullptr)());
        QLabel::paintEvent(event);
    }

private:
    std::function<QPixmap()> m_picture;
};

} // namespace

Form1::Form1(QWidget *parent, const QString &name, bool modal, Qt::WindowFlags flags)
    : WizardBase(parent, name, modal, flags)
{
    if (name.isEmpty())
        setObjectName(QStringLiteral("Form1"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The width never drops below 763; the height has no lower limit.
    setMinimumSize(763, 0);
    setMaximumSize(32767, 32767);
    setPalette(designerPalette());

    QFont title = font();
    title.setFamily(QStringLiteral("Arial"));
    title.setPointSize(17);
    title.setWeight(QFont::Bold);
    setTitleFont(title);

    page0 = new QWidget(this);
    page0->setObjectName(QStringLiteral("page0"));
    // Creation order sets stacking, so the skin 3 label, created last, lies on top, and it is
    // wider (823) than the others (751).
    pixmapLabel1_2 = backgroundLabel("pixmapLabel1_2", 2, 751);
    pixmapLabel4_3_2 = backgroundLabel("pixmapLabel4_3_2", 0, 751);
    pixmapLabel1 = backgroundLabel("pixmapLabel1", 1, 751);
    pixmapLabel1_3 = backgroundLabel("pixmapLabel1_3", 3, 823);
    addPage(page0, QString());

    // Runs after addPage, so page0 is already a page when its title is set.
    languageChange();
    // Starts at 835x584 unless the minimum size hint asks for more in either direction.
    resize(QSize(835, 584).expandedTo(minimumSizeHint()));
}

QLabel *Form1::backgroundLabel(const char *name, int skinType, int width)
{
    // Each label is created above the ones before it.
    QLabel *label = new LazyPictureLabel(page0, [this, skinType] { return backgroundPixmap(skinType); });
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(0, 0, width, pageHeight);
    label->setScaledContents(true);
    return label;
}

QPixmap Form1::backgroundPixmap(int skinType) const
{
    QPixmap *picture = nullptr;
    switch (skinType) {
    case 0:
        picture = &skinBackground0;
        break;
    case 1:
        picture = &skinBackground1;
        break;
    case 2:
        picture = &skinBackground2;
        break;
    case 3:
        picture = &skinBackground3;
        break;
    default:
        // Unknown skin types give a null pixmap, and the label stays empty.
        return QPixmap();
    }
    // Loaded once for each skin, for example from :/backgrounds/skin2.png; a failed load leaves
    // the pixmap null, so the next call tries again.
    if (picture->isNull())
        picture->load(QStringLiteral(":/backgrounds/skin%1.png").arg(skinType));
    return *picture;
}

void Form1::applySkinPalette(int skinType)
{
    // Any nonzero skin type, not only 1 to 3, gets the dark palette.
    setPalette(skinType == 0 ? plainPalette() : skinPalette());
}

void Form1::languageChange()
{
    setWindowTitle(tr("ZERN Installer"));
    setTitle(page0, tr("Products"));
}
