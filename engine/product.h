#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Component;
class Extension;
class InstallFile;
class IQCheckBox;
class IQListView;
class IQProgressBar;
class Language;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QRadioButton;
class QWidget;
class Shortcut;

// The base of every product's default installation directory, from the
// configuration's "productdefaults" for the running platform.
extern QString globalInstallDir;

// One installable product of the configuration: its names and settings, its
// records, the widgets the wizard builds for it and the state of its
// installation. The wizard's page builders fill the widget pointers; the
// widgets belong to their Qt parents.
class Product : public QObject
{
    Q_OBJECT
public:
    Product(const QString &key, const QString &name);
    ~Product() override;

    // Form 1 the plain name, form 2 the identifier, any other the name as
    // configured.
    QString name(int form) const;
    QString appendInstallDir() const { return appendinstalldir; }
    QString productDir() const { return productdir; }
    // The chosen start-menu folder; empty without the details page's box.
    QString programFolder() const;

    void setInstallDirEdit(QLineEdit *edit);
    void setMERIXDirEdit(QLineEdit *edit);
    void setDefaultDir1Edit(QLineEdit *edit);
    void setDefaultDir2Edit(QLineEdit *edit);
    // Puts `dir` into the installation-directory field; no text resets the
    // field to the product's default.
    void setInstallDirText(const std::optional<QString> &dir);

    // The MERIX directory of the page, with a final separator; empty without
    // the field.
    QString merixDir() const;
    // The QLN administrator and designer directories, from the fields or
    // the settings, ZRI variables expanded.
    QString defaultDir1(bool fromEdit);
    QString defaultDir2(bool fromEdit);
    // The installation directory, from the field or from the settings,
    // optionally with the "appendinstalldir" text: absolute, in native
    // separators, with a final separator; empty when taken from a field the
    // product does not have. With both options it is the target of every
    // installation step.
    QString installDir(bool fromEdit, bool withAppend) const;
    // The directory of the current attach entry beside the installation
    // directory; no text at all while no entry has been set.
    std::optional<QString> attachableProductDir() const;
    // The marker file name of the current attach target, or empty.
    QString attachableProductEnv() const;

    QString languagesText() const;
    QString shortcutsText() const;
    QString extensionsText() const;
    // The component or sub-component of that name (a name used twice gives
    // the lower-numbered one), or null.
    Component *findComponent(const QString &name) const;
    // The first non-empty code of the languages of that name.
    QString languageCode(const QString &name) const;

    // Expands the product variables (ZRIVAR) of `value` in place.
    bool expandZRIVars(QString &value);
    bool replaceZRIVars(const QString &type, QString &value);

    // The installation run: step list, log frames, preparation, external
    // commands, file list and copying, clean-up, product information.

    // Appends a waiting line with `text` to the step list.
    void addInstallStep(const QString &text);
    // Shows `state` on line `step` (from 1) of the step list: 2 running,
    // 1 ok, 0 failed. Any other state or line changes nothing.
    void setInstallStepState(int step, int state);
    // The frame of every installation step in the log: a header line with
    // the title and the time, a footer line with "ok" or "failed".
    static void logStepBegin(const QString &title);
    static void logStepEnd(bool ok);

    // The run started by slotInitInstallation: every step in order, clean-up
    // after a failure, the closing result box.
    void runInstallation();
    // The step list's lines for this product's configuration.
    QStringList installStepTexts() const;
    // Field 0 of "performspecialcheck"; empty without one.
    QString specialKind() const;
    // The product information block at the start of every run.
    void logProductInfo();
    // Step 1: makes the installation directory ready (created, confirmed,
    // free and writable) and prepares the file list.
    bool prepareInstallation();
    // Runs one configured command line: split into program and arguments,
    // each argument expanded, no shell; the output goes to the log.
    bool runExternalCommand(const QString &command);
    // Unpacks the archive list into the installation directory.
    bool copyFiles();
    // An archive of the product's folder on the medium.
    QString archivePath(const QString &archive) const;
    // The last step: after a failure or cancel removes what the run made,
    // else puts the install record in the uninstall folder.
    bool cleanUp(bool failed);

    // The installation directory this run's preparation created (absolute,
    // without a final separator); empty when it existed before.
    QString createdInstallDir;

private:
    bool executeExternalApp(const QString &setting, const QString &which);
    QStringList commandArguments(const QString &command);
    bool checkInstallDirNotInUse(const QString &dir, const QString &platform);
    bool removeFailedInstallation(const QString &record);
    bool placeInstallRecord(const QString &path, const QString &record);
    void closeInstallation(bool succeeded);

    // Set while runInstallation runs (a second start is a cancel request).
    bool installationRunning = false;

public:
    // (end of the installation run)

    // Directory slots' helpers, shortcuts, file extensions, the uninstall
    // entry and the closing notices.

    // (end of shortcuts and closing notices)

    // The add-in product and host system: attach list and its environment.

    // (end of the add-in product)

    // Records, owned by the product.
    QList<Component *> components;  // highest configured number first
    QList<Language *> languages;
    QList<Shortcut *> shortcuts;
    QList<Extension *> extensions;
    QList<QWidget *> pages;  // components page, details page when built, progress page

    IQListView *extensionView = nullptr;
    IQListView *shortcutView = nullptr;
    IQListView *platformView = nullptr;
    IQListView *languageView = nullptr;
    IQListView *componentView = nullptr;
    IQListView *attachView = nullptr;

    QString displayName;  // as configured, after its expansion
    QString plainName;    // without "&", for messages and logs
    QString identifier;   // without blanks and dots, the suffix of widget names
    QString key;          // p1 to p31

    // The settings, each the (expanded) value of the configuration key of
    // the same name; per-platform and per-language keys as read for the
    // product's platform and the interface language.
    QString platforms;
    QString ignoreplatformcheck;
    QString ignorelanguagecheck;
    QString installdir;
    QString productdir;
    QString show_progresslog;
    QString show_overwritedirmsg;
    QString startmenufolder;
    QString show_platforms;
    QString show_languages;
    QString uninstallinfoinregistry;
    QString externalapp_pre;
    QString externalapp_post;
    QString show_components;
    QString mustbeadmin;
    QString usepreviousinstalldir;
    QString postinstallmsg;
    QString uninstaller_ext;
    QString nofileinusecheck;
    QString needsmediachange;
    QString checkforfileonmedia;
    QString checkforfileininstalldir;
    QString installdirmustexist;
    QString productuserselection;
    QString performspecialcheck;
    QString defaultdir1;
    QString defaultdir2;
    QString appendinstalldir;

    // The attach entry the post-installation command runs for (kind
    // zfm_docu); no text at all until a run sets it.
    std::optional<QString> attachEntry;

    IQCheckBox *productCheckBox = nullptr;
    QLineEdit *installDirEdit = nullptr;
    QLineEdit *merixDirEdit = nullptr;
    QWidget *qlnWidget = nullptr;
    QPushButton *defaultDir1Button = nullptr;
    QPushButton *defaultDir2Button = nullptr;
    QLineEdit *defaultDir1Edit = nullptr;
    QLineEdit *defaultDir2Edit = nullptr;
    QLabel *freeSpaceLabel = nullptr;
    QLineEdit *startupDirEdit = nullptr;
    QComboBox *programFolderBox = nullptr;
    QPushButton *installButton = nullptr;
    QPushButton *installDirButton = nullptr;
    QPushButton *merixDirButton = nullptr;
    QPushButton *startupDirButton = nullptr;
    QRadioButton *allUsersButton = nullptr;
    IQProgressBar *progressBar = nullptr;
    QListWidget *stepList = nullptr;
    QPlainTextEdit *logView = nullptr;

    bool cancelled = false;
    double configVersion = 0;
    int fileCount = 0;
    QStringList archives;
    InstallFile *installFile = nullptr;  // owned; set during a run
    QProcess *process = nullptr;         // child object; set while a command runs

public slots:
    // Slots of the installation run and its external commands.

    // The progress page's push button: starts a run ("Install") or asks to
    // cancel the running one ("Cancel").
    void slotInitInstallation();
    bool slotExecuteExternalAppPre();
    bool slotExecuteExternalAppPost();
    void slotReadFromStdoutWriteToLog();
    void slotReadFromStderrWriteToLog();

    // (end of the run's slots)

    // Slots of the directory fields and buttons of the pages.

    // (end of the directory slots)

private:
    std::optional<QString> zriVariable(const QString &name);
    QString qlnDirectory(QLineEdit *edit, const QString &setting, bool fromEdit);

    // The variables being computed right now: a directory field that names
    // its own variable must not expand forever.
    QStringList variablesInExpansion;
};
