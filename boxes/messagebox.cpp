#include "boxes/messagebox.h"

#include "boxes/mainwidget.h"
#include "foundation/appsupport.h"
#include "foundation/commonconstants.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

namespace {

BoxAnswerer installedAnswerer;

// The answer without showing the box: from the installed answerer, else from
// ZERN_AUTO_ANSWER, else none, and the box must be shown.
std::optional<int> answerWithoutShowing(const BoxRequest &request)
{
    if (installedAnswerer)
        return installedAnswerer(request);

    const int mode = platform::settings::autoAnswer();
    if (mode == 0)
        return std::nullopt;

    int answer = request.defaultButton > 0 ? request.defaultButton : 1;
    if (mode == 2 && request.buttons.size() >= 2)
        answer = 2;
    std::fprintf(stderr, "[box %s] %s\n[answer %d]\n", request.caption.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData(), answer);
    std::fflush(stderr);
    return answer;
}

// A box that shows from the start which button Enter presses. That button
// has the focus, but the style draws the focus only in a window where the
// keyboard has moved it, and showing a window clears that mark.
template <typename Box>
class FocusShowingBox : public Box
{
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent *event) override
    {
        Box::showEvent(event);
        this->setAttribute(Qt::WA_KeyboardFocusChange);
    }
};

// Every box goes through here: the seam's answer, else the pressed button of
// the box shown.
template <typename Box>
int answerOrShow(const BoxRequest &request)
{
    if (const std::optional<int> answer = answerWithoutShowing(request))
        return *answer;
    FocusShowingBox<Box> box(request);
    return box.run();
}

// A dialog rather than QMessageBox: the box must give 0 for Escape and the
// close button whatever buttons it has, and its labels must be its direct
// children so that they can take the box's font.
class ModalInfoBox : public QDialog
{
public:
    explicit ModalInfoBox(const BoxRequest &request)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("ModalInfoBox"));
        setWindowTitle(request.caption);
        setModal(true);

        auto *iconLabel = new QLabel(this);
        const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation,
                                                  QStyle::SP_MessageBoxWarning,
                                                  QStyle::SP_MessageBoxCritical};
        if (request.icon >= 1 && request.icon <= 3)
            iconLabel->setPixmap(style()->standardIcon(pixmaps[request.icon - 1]).pixmap(48, 48));
        iconLabel->setAlignment(Qt::AlignTop);

        auto *textLabel = new QLabel(this);
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setText(request.text);

        auto *buttonRow = new QHBoxLayout;
        buttonRow->addStretch();
        for (int i = 0; i < request.buttons.size(); ++i) {
            auto *button = new QPushButton(request.buttons.at(i), this);
            buttonRow->addWidget(button);
            // Enter presses the focused button, also in a box without a
            // default button (the first button has the focus then).
            button->setAutoDefault(true);
            const int number = i + 1;
            if (number == request.defaultButton) {
                button->setDefault(true);
                button->setFocus();
            }
            connect(button, &QPushButton::clicked, this, [this, number] { done(number); });
        }
        buttonRow->addStretch();

        auto *textRow = new QHBoxLayout;
        textRow->addWidget(iconLabel);
        textRow->addWidget(textLabel, 1);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(textRow);
        layout->addLayout(buttonRow);

        setPalette(mainWidget() ? mainWidget()->palette() : QApplication::palette());
        for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            QFont font = label->font();
            font.setFamily(QStringLiteral("Helvetica"));
            font.setPixelSize(18);
            label->setFont(font);
        }
    }

    int run()
    {
        const int result = exec();
        // Let the windows under the box repaint before the caller goes on.
        processPendingEvents(1000);
        return result;
    }
};

class StandardBox : public QMessageBox
{
public:
    explicit StandardBox(const BoxRequest &request)
        : QMessageBox(icons[request.icon], request.caption, request.text, QMessageBox::Ok)
    {
        // Paths and names in the text are shown as they are.
        setTextFormat(Qt::PlainText);
    }

    // The one button is all there is to press.
    int run()
    {
        exec();
        return 1;
    }

private:
    static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical};
};

void standardBox(int icon, const QString &caption, const QString &text)
{
    BoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.defaultButton = 1;
    request.buttons << QStringLiteral("OK");
    answerOrShow<StandardBox>(request);
}

} // namespace

void setBoxAnswerer(BoxAnswerer answerer)
{
    installedAnswerer = std::move(answerer);
}

int modalInfoBox(const QString &text, int icon, int defaultButton, const QString &text1,
                 const QString &text2, const QString &text3)
{
    BoxRequest request;
    request.caption = installerTitle;
    request.text = text;
    request.icon = icon;
    request.defaultButton = defaultButton;
    request.buttons << (text1.isEmpty() ? QApplication::translate("QMessageBox", "Ok") : text1);
    if (!text2.isEmpty()) {
        request.buttons << text2;
        if (!text3.isEmpty())
            request.buttons << text3;
    }

    // A wait cursor set by the caller must not show over the box.
    QApplication::restoreOverrideCursor();

    return answerOrShow<ModalInfoBox>(request);
}

int criticalBox(const QString &text, int defaultButton, const QString &text1,
                const QString &text2, const QString &text3)
{
    return modalInfoBox(text, 3, defaultButton, text1, text2, text3);
}

int warningBox(const QString &text, int defaultButton, const QString &text1,
               const QString &text2, const QString &text3)
{
    return modalInfoBox(text, 2, defaultButton, text1, text2, text3);
}

int informationBox(const QString &text, int defaultButton, const QString &text1,
                   const QString &text2, const QString &text3)
{
    return modalInfoBox(text, 1, defaultButton, text1, text2, text3);
}

void standardCriticalBox(const QString &caption, const QString &text)
{
    standardBox(3, caption, text);
}

void standardInformationBox(const QString &caption, const QString &text)
{
    standardBox(1, caption, text);
}
