#pragma once

#include "wizard/form1.h"

#include <QList>
#include <QPointer>

class AutoWizard;
class InstallerPage;
class Product;
class QTetrix;

// The game window, made on its first opening and kept while the dialog
// lives; null until then.
extern QPointer<QTetrix> tetrixWindow;

// The installer's one window: the wizard with the products page, for every
// product its components, details and progress pages, and the goodbye page.
// User input on a product's pages goes straight to the product; the dialog
// decides which pages are part of the sequence, checks a components page
// before it is left and starts a product's installation once its progress
// page is shown.
class ZERNInstallerDialog : public Form1
{
    Q_OBJECT
public:
    explicit ZERNInstallerDialog(QWidget *parent = nullptr, const QString &name = QString(), bool modal = false,
                                 Qt::WindowFlags flags = {});
    ~ZERNInstallerDialog() override;

    // False when the start must end with exit code -1 (a configuration
    // error, or a 64-bit product on a 32-bit system): its box has been shown
    // and the dialog must not be run.
    bool isUsable() const { return m_usable; }

    const QList<Product *> &products() const { return productList; }

    // Validates a components page when it is left towards a details or
    // progress page, asks for a product's medium, carries an installation
    // directory over, and starts the installation of a progress page.
    void showPage(QWidget *target) override;

    // Marks the widget red and explains the fault in a critical box.
    static void fieldError(QWidget *widget, const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    void accept() override;
    void reject() override;

private slots:
    void slotLanguage(const QString &language);
    void slotProductSelected(int state);
    void slotStartHelp();
    void slotEMailLinkClicked();
    void slotViewLog();
    void slotCenterDialog();
    void slotInitInstallationOrCancel();
    void slotShowHiddenInfo();
    void slotTetrix();
    void slotDone();

private:
    bool loadConfig();
    void writeEnvironmentReport();

    void buildProductsPage();
    QWidget *buildComponentsPage(Product *product);
    QWidget *buildDetailsPage(Product *product, bool offered);
    QWidget *buildProgressPage(Product *product);
    void buildGoodbyePage();

    // Validation of the components page of `product` (the page being left).
    bool validateComponentsPage(Product *product);
    bool checkDirectoriesAndLevels(Product *product);
    bool checkHotfixTarget(Product *product);
    bool checkFileInInstallDir(Product *product);
    bool checkPlenkDirectories(Product *product);
    bool checkHostSystem(Product *product);
    bool checkFreeSpace(Product *product);
    // Asks for the product's medium until the configured paths exist; false
    // when the user cancels.
    bool promptForMedium(Product *product);

    // The wizard's Cancel, Help, Next and Back buttons are locked while a
    // product installs or a level query runs; meanwhile a request to quit
    // is ignored, so no nested loop runs on behind a closed wizard.
    void lockButtons();
    void unlockButtons();

    QList<Product *> productList;  // not owned
    bool quitting = false;
    bool m_usable = true;
    int m_busy = 0;
    QWidget *m_goodbyePage = nullptr;
    AutoWizard *m_autoWizard = nullptr;
};
