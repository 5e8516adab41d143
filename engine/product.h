#pragma once

#include "engine/specialcheck.h"
#include "engine/unpackedsize.h"
#include "foundation/commandoutputlog.h"
#include "platform/heldfolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Component;
class CUnzipper;
class Extension;
class InstallFile;
class IQCheckBox;
class IQListView;
class IQProgressBar;
class Language;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
class QWidget;
class Shortcut;

// The base of every product's default installation directory, from the
// configuration's "productdefaults" for the running platform.
extern QString globalInstallDir;

// The lines of a progress page's step list, in the order in which a run
// takes them; a product's list holds those its configuration asks for.
enum class InstallStep {
    Preparation,
    PreCommand,
    InstallFiles,
    Shortcuts,
    FileExtensions,
    UninstallEntry,
    PostCommand,
    CleanUp,
};

// What a line of the step list shows about its step.
enum class StepState { Waiting, Running, Ok, Failed };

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
    // separators, with a final separator. The field's text counts without
    // the blanks around it. Empty when taken from a field the product does
    // not have, and from the settings when they name no full path (no
    // "installdir" setting, or one below a relative global directory): the
    // working directory is never a default. With both options it is the
    // target of every installation step.
    QString installDir(bool fromEdit, bool withAppend) const;
    // Whether the installation-directory field names a full path, blanks
    // around it aside. An empty or relative one would make the field's
    // installation directory a folder of the working directory.
    bool installDirFieldIsFullPath() const;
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
    // Shows `state` on line `step` (from 1) of the step list; a line outside
    // the list changes nothing.
    void setInstallStepState(int step, StepState state);
    // The frame of every installation step in the log: a header line with
    // the title and the time, a footer line with "ok" or "failed".
    static void logStepBegin(const QString &title);
    static void logStepEnd(bool ok);

    // The run started by slotInitInstallation: every step in order, clean-up
    // after a failure, the closing result box.
    void runInstallation();
    // The step list's lines for this product's configuration, in order.
    QList<InstallStep> installSteps() const;
    // Every step a product can have, in the step list's order.
    static QList<InstallStep> everyInstallStep();
    // The text a step's line shows.
    static QString installStepText(InstallStep step);

    // "performspecialcheck" as configured, logged as it stands, and its
    // kind and levels, which every check reads.
    void setPerformSpecialCheck(const QString &value);
    const QString &performspecialcheck() const { return m_performspecialcheck; }
    const SpecialCheck &specialCheck() const { return m_specialCheck; }
    // The product information block at the start of every run.
    void logProductInfo();
    // Step 1: makes the installation directory ready (created, confirmed,
    // free and writable) and prepares the file list.
    [[nodiscard]] bool prepareInstallation();
    // Runs one configured command line: split into program and arguments,
    // each argument expanded, no shell; the output goes to the log.
    [[nodiscard]] bool runExternalCommand(const QString &command);
    // Unpacks the archive list into the installation directory; the run
    // began at `runStarted`, as `platform::fileClockNow` tells the time.
    [[nodiscard]] bool copyFiles(qint64 runStarted);
    // Unpacks one archive of the list into `target` with `unzipper`, which
    // began the run; `pause` is called often, to show the log lines and the
    // progress and to take a Cancel. False when an entry or the archive
    // failed.
    [[nodiscard]] bool copyArchive(CUnzipper &unzipper, const QString &archive, const platform::HeldFolder &target,
                                   const std::function<void()> &pause);
    // The last step: after a failure or cancel removes what the run made,
    // else puts the install record in the uninstall folder.
    [[nodiscard]] bool cleanUp(bool failed);

    // The installation directory this run's preparation created (absolute,
    // without a final separator); empty when it existed before.
    QString createdInstallDir;
    // The installation directory as the preparation took it, held from the
    // root down: the copy and what follows work in this folder, never in
    // whatever its path names later.
    platform::HeldFolder installFolder;

private:
    // What a run carries from step to step: the results, whether it skips to
    // clean-up, and the step list's line of the step that runs.
    struct Run;
    // Where a run goes after one of its steps.
    enum class StepFlow {
        Next,       // on to the next step that applies
        ToCleanUp,  // past the remaining steps to clean-up
        Stop,       // to the closing result: nothing to clean up
    };
    // One step of a run: whether it applies to a product's configuration
    // and the member that runs it. The one table of them gives both the step
    // list and the run, so a run marks exactly the lines the list shows.
    struct StepRule
    {
        InstallStep step;
        bool (*applies)(const Product &product);
        StepFlow (Product::*run)(Run &run);
    };
    // Every step a run can take, in the order of the step list.
    static const QList<StepRule> &stepRules();
    // The rules of the steps this product's configuration asks for, in the
    // order of the step list: the list's lines and the run's steps.
    QList<const StepRule *> appliedStepRules() const;

    // The members that run the steps, each marking its own line.
    StepFlow runPreparation(Run &run);
    StepFlow runPreCommand(Run &run);
    StepFlow runInstallFiles(Run &run);
    StepFlow runShortcuts(Run &run);
    StepFlow runFileExtensions(Run &run);
    StepFlow runUninstallEntry(Run &run);
    StepFlow runPostCommand(Run &run);
    StepFlow runCleanUp(Run &run);
    // Shows `state` on the line of the step `run` is taking; only the run
    // knows that line, so no step can mark a line the list does not have.
    void setStepState(const Run &run, StepState state);
    [[nodiscard]] bool executeExternalApp(const QString &setting, const QString &which);
    // The program and its arguments: the command split as written, then
    // each part expanded on its own, an argument written without quotes left
    // out when it expands to nothing; none when an expression failed.
    std::optional<QStringList> commandArguments(const QString &command);
    [[nodiscard]] bool checkInstallDirNotInUse(const QString &dir, const QString &platform);
    [[nodiscard]] bool prepareSpecialKind(const QString &dir, const QString &platform);
    [[nodiscard]] bool commitHotfix();
    [[nodiscard]] bool removeFailedInstallation(const QString &path, const QString &record);
    [[nodiscard]] bool placeInstallRecord(const QString &path, const QString &record);
    // Puts the run's record at `destination`: the file of its last save
    // when that still stands at `record`, else the run's own entries.
    [[nodiscard]] bool moveRecord(const QString &record, const QString &destination);
    // The result box of a run that was not cancelled; a failure names the
    // steps that failed without a box of their own.
    void closeInstallation(const Run &run);

    // Set while runInstallation runs: the progress page's button then asks
    // to cancel the run instead of starting one.
    bool installationRunning = false;

    QString m_performspecialcheck;
    SpecialCheck m_specialCheck;

public:
    // Directory slots' helpers, shortcuts, file extensions, the uninstall
    // entry and the closing notices.

    // Cleans a directory field when it loses the focus (Qt 6 widgets send
    // no signal for that): the installation, MERIX and QLN directories.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The checked texts of one of the pages' lists, in display order; none
    // without the list.
    static QStringList checkedTexts(const IQListView *view);
    // The values of the checked items of such a list that have one: the
    // shortcut locations and file extensions of the details page.
    static QStringList checkedValues(const IQListView *view);
    // The text that names a shortcut location ("Desktop", "Start menu",
    // "Binary folder") in boxes and the log.
    static QString shortcutLocationTitle(const QString &location);
    // A path of the configuration (either separator) in native separators.
    static QString nativeConfigPath(QString path);

    // The step "Prepare file list": the archives of the checked components
    // for the checked languages and platforms, in the order of unpacking,
    // and the number of their entries as the progress total, and the bytes
    // they declare unpacked. False when a component or an archive is missing.
    [[nodiscard]] bool prepareFileList();
    // Appends the archives named by the component's keys that match
    // `pattern` (each archive once) and counts their entries and declared
    // bytes; false when one of them is missing from the medium.
    [[nodiscard]] bool addArchives(const Component *component, const QString &pattern);
    // The path of an archive of the product on the medium.
    QString archivePath(const QString &archive) const;

    // The step "Create Shortcuts": the links of the checked components for
    // the checked platforms and languages in every checked location, each
    // recorded in the install record. False when a link or a needed folder
    // failed.
    [[nodiscard]] bool createShortcuts();
    // One link `linkName`.lnk in the folder held `linkFolder`, written by its
    // descriptor (with "_" appended while that name is taken there) to `target` below the installation directory, saved
    // as this system's link file; the file written is logged and recorded
    // as `recordKey` + `recordNumber`.
    [[nodiscard]] bool createShortcut(const QString &linkName, const platform::HeldFolder &linkFolder,
                                      const QString &target,
                                      const QString &arguments, const QString &description, const QString &iconFile,
                                      const QString &locationTitle, const QString &recordKey, int recordNumber);
    // The step "Register file extensions": the associations of the checked
    // extensions; false when one was not written completely.
    [[nodiscard]] bool registerFileExtensions();
    // The step "Create uninstallation info in the registry.": the entry
    // below the machine's uninstall key, named after the product and the
    // minute, recorded in the install record when written completely.
    [[nodiscard]] bool createUninstallInfo();
    // The closing stage of a run that got past the post-installation
    // command: the QLN Plenk directories, the hotfix notice, the add-in's
    // uninstaller entries and level report, the post-installation message.
    // False when an uninstaller entry could not be recorded.
    [[nodiscard]] bool showClosingNotices();

    // The closing notices of the kinds "zfm_hotfix" (its prerequisites) and
    // of the MERIX add-in kinds (the levels found after the installation,
    // shown when a service pack is lower than required).
    void showHotfixNotice();
    void showLevelReport();

    // The sizes of the components page: the sum of every top-level
    // component's size, checked or not, in megabytes (the free-space check
    // compares it with the target's free space).
    double requiredSize() const;

    // The add-in product and host system: attach list and its environment.

    // Refills the attach list of a documentation product (kind zfm_docu)
    // with the add-in installations beside its installation directory, all
    // switched on.
    void fillAttachList();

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
    // product's platform and the interface language. The two external
    // commands are kept as written; each run expands them part by part.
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
    // "performspecialcheck": see setPerformSpecialCheck.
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
    // Set while the files are unpacked: stops the unpacking and logs the
    // entries written so far. Called as the user confirms a cancel, before
    // the cancel is logged.
    std::function<void()> stopUnpacking;
    double configVersion = 0;
    int fileCount = 0;
    UnpackedSize unpackedSize;  // of the archive list's entries
    QStringList archives;
    InstallFile *installFile = nullptr;  // owned; set during a run
    QProcess *process = nullptr;         // child object; set while a command runs

public slots:
    // Slots of the installation run and its external commands.

    // The progress page's push button: starts a run when none is running
    // (the button reads "Install"), else asks to cancel it ("Cancel").
    void slotInitInstallation();
    bool slotExecuteExternalAppPre();
    bool slotExecuteExternalAppPost();
    void slotReadFromStdoutWriteToLog();
    void slotReadFromStderrWriteToLog();

    // Slots of the directory fields and buttons of the pages.

    // The Browse buttons: a directory chooser for the field.
    void slotSelectInstallDir();
    void slotSelectStartupDir();
    void slotMERIXSelectInstallDir();
    void slotDefaultDir1SelectDir();
    void slotDefaultDir2SelectDir();
    // The free-space figure beside the installation directory, and the
    // attach list once that figure is known.
    void slotInstallDirChanged(const QString &text);
    // Rewrite a field in its cleaned form when the user leaves it.
    void slotInstallDirClean();
    void slotMERIXInstallDirClean();
    void slotMERIXInstallDirChanged(const QString &text);
    // Rewrite a QLN field in its cleaned form, except while the user is
    // typing into it (it is cleaned when the user leaves it).
    void slotDefaultDir1Changed(const QString &text);
    void slotDefaultDir2Changed(const QString &text);
    // Refills the start-menu folder box for all users (state 2) or the
    // current user (state 0), as the all-users button's check state.
    void slotUpdateStartMenuFolders(int state);

    // Refreshes the Size column of the component list; `item` (may be null)
    // is the list item that changed: a "Plenk Archive" item shows or hides
    // the QLN directory widget.
    void slotRecalcComponentSizes(QTreeWidgetItem *item);

private:
    // The directory chooser of a field: on a choice the field takes the
    // chosen folder with a final separator.
    void chooseDirectoryFor(QLineEdit *edit, const QString &caption, const QString &startDirectory);
    void cleanQlnDirectory(QLineEdit *edit, const QString &text);

    std::optional<QString> zriVariable(const QString &name);
    QString qlnDirectory(QLineEdit *edit, const QString &setting, bool fromEdit);

    // The variables being computed right now: a directory field that names
    // its own variable must not expand forever.
    QStringList variablesInExpansion;
    // The running command's standard output and error on their way into
    // the log.
    CommandOutputLog commandOutput;
};
