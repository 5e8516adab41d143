<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CUnzipper</name>
    <message>
        <source>No file name given</source>
        <translation>Kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>The file is no readable zip archive</source>
        <translation>Die Datei ist kein lesbares ZIP-Archiv</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>No archive is open</source>
        <translation>Es ist kein Archiv geöffnet</translation>
    </message>
    <message>
        <source>The target folder &quot;%1&quot; cannot be made</source>
        <translation>Der Zielordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The entry&apos;s header cannot be read</source>
        <translation>Der Kopf des Eintrags kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The name is refused: it is absolute, has a drive letter or a &quot;..&quot; part</source>
        <translation>Der Name wird abgelehnt: Er ist absolut, hat einen Laufwerksbuchstaben oder einen Teil „..“</translation>
    </message>
    <message>
        <source>The path leads outside the target folder</source>
        <translation>Der Pfad führt aus dem Zielordner hinaus</translation>
    </message>
    <message>
        <source>The entry is encrypted</source>
        <translation>Der Eintrag ist verschlüsselt</translation>
    </message>
    <message>
        <source>The compression method %1 is not supported</source>
        <translation>Die Komprimierungsmethode %1 wird nicht unterstützt</translation>
    </message>
    <message>
        <source>A file is in the way of the folder &quot;%1&quot;</source>
        <translation>Eine Datei steht dem Ordner „%1“ im Weg</translation>
    </message>
    <message>
        <source>A folder is in the way of the file</source>
        <translation>Ein Ordner steht der Datei im Weg</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create the file: %1</source>
        <translation>Die Datei kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>Cannot read the archive: %1</source>
        <translation>Das Archiv kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The data is damaged</source>
        <translation>Die Daten sind beschädigt</translation>
    </message>
    <message>
        <source>The data ends before the entry&apos;s declared size</source>
        <translation>Die Daten enden vor der angegebenen Größe des Eintrags</translation>
    </message>
    <message>
        <source>The data runs past the entry&apos;s declared size</source>
        <translation>Die Daten gehen über die angegebene Größe des Eintrags hinaus</translation>
    </message>
    <message>
        <source>The data does not match the entry&apos;s CRC-32</source>
        <translation>Die Daten passen nicht zur CRC-32 des Eintrags</translation>
    </message>
    <message>
        <source>No space left on the device</source>
        <translation>Auf dem Datenträger ist kein Platz mehr frei</translation>
    </message>
    <message>
        <source>Cannot write the file: %1</source>
        <translation>Die Datei kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The archive&apos;s directory cannot be read</source>
        <translation>Das Inhaltsverzeichnis des Archivs kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The archive has no entries</source>
        <translation>Das Archiv hat keine Einträge</translation>
    </message>
    <message>
        <source>The entry&apos;s offset lies outside the archive</source>
        <translation>Die Position des Eintrags liegt außerhalb des Archivs</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>ZERN Installer</source>
        <translation>ZERN Installer</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>Produkte</translation>
    </message>
</context>
<context>
    <name>MERIX</name>
    <message>
        <source>Unable to start command!</source>
        <translation>Der Befehl konnte nicht gestartet werden!</translation>
    </message>
    <message>
        <source>ok (%1)</source>
        <translation>ok (%1)</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Unknown ZRIVAR!</source>
        <translation>Unbekannte ZRIVAR!</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Removing installation directory</source>
        <translation>Installationsverzeichnis wird entfernt</translation>
    </message>
    <message>
        <source>Failed to remove installation directory!</source>
        <translation>Das Installationsverzeichnis konnte nicht entfernt werden!</translation>
    </message>
    <message>
        <source>Special preparation for ZFM Hotfix</source>
        <translation>Besondere Vorbereitung für den ZFM-Hotfix</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>Created uninstall file: </source>
        <translation>Deinstallationsdatei angelegt: </translation>
    </message>
    <message>
        <source>Failed to move uninstall file</source>
        <translation>Die Deinstallationsdatei konnte nicht verschoben werden</translation>
    </message>
    <message>
        <source>Failed to delete uninstall file:</source>
        <translation>Die Deinstallationsdatei konnte nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>Deleted uninstall file:</source>
        <translation>Deinstallationsdatei gelöscht:</translation>
    </message>
    <message>
        <source>Execute external command</source>
        <translation>Externen Befehl ausführen</translation>
    </message>
    <message>
        <source>Executing external app.</source>
        <translation>Externes Programm wird ausgeführt</translation>
    </message>
    <message>
        <source>Process is already running!</source>
        <translation>Der Prozess läuft bereits!</translation>
    </message>
    <message>
        <source>Unable to start external command!</source>
        <translation>Der externe Befehl konnte nicht gestartet werden!</translation>
    </message>
    <message>
        <source>ok (%1)</source>
        <translation>ok (%1)</translation>
    </message>
    <message>
        <source>Copy files</source>
        <translation>Kopieren der Dateien</translation>
    </message>
    <message>
        <source>Choose the target directory for %1</source>
        <translation>Zielverzeichnis für %1 wählen</translation>
    </message>
    <message>
        <source>Choose the startup directory for %1</source>
        <translation>Arbeitsverzeichnis für %1 wählen</translation>
    </message>
    <message>
        <source>Choose the MERIX installation directory.</source>
        <translation>Wählen Sie das MERIX-Installationsverzeichnis.</translation>
    </message>
    <message>
        <source>Choose the QLN Plenk Administrator directory.</source>
        <translation>Wählen Sie das QLN-Plenk-Administratorverzeichnis.</translation>
    </message>
    <message>
        <source>Choose the QLN Plenk Designer directory.</source>
        <translation>Wählen Sie das QLN-Plenk-Designerverzeichnis.</translation>
    </message>
    <message>
        <source>available</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>does not exist!</source>
        <translation>existiert nicht!</translation>
    </message>
    <message>
        <source>Prepare file list</source>
        <translation>Dateiliste vorbereiten</translation>
    </message>
    <message>
        <source>Selected component</source>
        <translation>Ausgewählte Komponente</translation>
    </message>
    <message>
        <source>  &apos;%1&apos;
does not exist! (selected Component)
</source>
        <translation>  &apos;%1&apos;
existiert nicht! (ausgewählte Komponente)
</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Product Info</source>
        <translation>Produktinformationen</translation>
    </message>
    <message>
        <source>Product dir.</source>
        <translation>Produktordner</translation>
    </message>
    <message>
        <source>Installation dir.</source>
        <translation>Zielverzeichnis</translation>
    </message>
    <message>
        <source>Append dir.</source>
        <translation>Unterverzeichnis</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Verknüpfungen</translation>
    </message>
    <message>
        <source>File Extensions</source>
        <translation>Dateiendungen</translation>
    </message>
    <message>
        <source>Platforms</source>
        <translation>Plattformen</translation>
    </message>
    <message>
        <source>Creating Plenk directories</source>
        <translation>Plenk-Verzeichnisse werden angelegt</translation>
    </message>
    <message>
        <source>CAUTION</source>
        <translation>ACHTUNG</translation>
    </message>
    <message>
        <source>This Hotfix requires the prerequisite MERIX R%1 Service Pack %2 Hotfix %3 to be installed.</source>
        <translation>Dieser Hotfix setzt voraus, dass MERIX R%1 Service Pack %2 Hotfix %3 installiert ist.</translation>
    </message>
    <message>
        <source>Please make sure that the referenced ZFM installation has at least Service Pack %1 Hotfix %2 installed.</source>
        <translation>Stellen Sie sicher, dass in der angegebenen ZFM-Installation mindestens Service Pack %1 Hotfix %2 installiert ist.</translation>
    </message>
    <message>
        <source>ZFM R%1 Hotfix version %2 requires the prerequisite MERIX R%3 Service Pack %4
and MERIX R%5 Service Pack %6 Hotfix %7 to be installed.</source>
        <translation>ZFM R%1 Hotfix-Version %2 setzt voraus, dass MERIX R%3 Service Pack %4
und MERIX R%5 Service Pack %6 Hotfix %7 installiert sind.</translation>
    </message>
    <message>
        <source>Please make sure that the referenced MERIX installation has at least Service Pack %1
and Service Pack %2 Hotfix %3 installed. </source>
        <translation>Stellen Sie sicher, dass in der angegebenen MERIX-Installation mindestens Service Pack %1
und Service Pack %2 Hotfix %3 installiert sind. </translation>
    </message>
    <message>
        <source>For questions about higher service packs please contact %1.</source>
        <translation>Bei Fragen zu höheren Service Packs wenden Sie sich bitte an %1.</translation>
    </message>
    <message>
        <source>MERIX R%1 Service Pack %2 is currently installed in the %3 installation directory.</source>
        <translation>Im %3-Installationsverzeichnis ist derzeit MERIX R%1 Service Pack %2 installiert.</translation>
    </message>
    <message>
        <source>CAUTION
ZFM R%1 requires the prerequisite MERIX R%2 Service Pack %3 to be installed.</source>
        <translation>ACHTUNG
ZFM R%1 setzt voraus, dass MERIX R%2 Service Pack %3 installiert ist.</translation>
    </message>
    <message>
        <source>Please install at least MERIX R%1 Service Pack %2</source>
        <translation>Bitte installieren Sie mindestens MERIX R%1 Service Pack %2</translation>
    </message>
    <message>
        <source>You have successfully installed ZERN Form Modeler.

</source>
        <translation>ZERN Form Modeler wurde erfolgreich installiert.

</translation>
    </message>
    <message>
        <source>in both MERIX and ZFM installation directories.</source>
        <translation>im MERIX- und im ZFM-Installationsverzeichnis.</translation>
    </message>
    <message>
        <source>Installation dir.:</source>
        <translation>Installationsverzeichnis:</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>existiert nicht</translation>
    </message>
    <message>
        <source>user selected</source>
        <translation>Benutzerauswahl</translation>
    </message>
    <message>
        <source>create now</source>
        <translation>jetzt anlegen</translation>
    </message>
    <message>
        <source>Failed to create directory!
</source>
        <translation>Das Verzeichnis konnte nicht angelegt werden!
</translation>
    </message>
    <message>
        <source>created</source>
        <translation>angelegt</translation>
    </message>
    <message>
        <source>already exists</source>
        <translation>existiert bereits</translation>
    </message>
    <message>
        <source>is empty: </source>
        <translation>ist leer: </translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Selected installation directory already exists!
Overwrite existing directory?</source>
        <translation>Das gewählte Installationsverzeichnis existiert bereits!
Vorhandenes Verzeichnis überschreiben?</translation>
    </message>
    <message>
        <source>cancel installation</source>
        <translation>Installation abbrechen</translation>
    </message>
    <message>
        <source>overwrite installation</source>
        <translation>Installation überschreiben</translation>
    </message>
    <message>
        <source>Directory is not writable!</source>
        <translation>Das Verzeichnis ist nicht beschreibbar!</translation>
    </message>
    <message>
        <source>is writable</source>
        <translation>ist beschreibbar</translation>
    </message>
    <message>
        <source>File check</source>
        <translation>Dateiprüfung</translation>
    </message>
    <message>
        <source>Files in use?</source>
        <translation>Dateien in Verwendung?</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>abgeschlossen</translation>
    </message>
    <message>
        <source>Special preparation for ZFM</source>
        <translation>Besondere Vorbereitung für ZFM</translation>
    </message>
    <message>
        <source>Register file extensions</source>
        <translation>Dateiendungen registrieren</translation>
    </message>
    <message>
        <source>File extension</source>
        <translation>Dateiendung</translation>
    </message>
    <message>
        <source>An empty extension or type is not registered.</source>
        <translation>Eine leere Endung oder ein leerer Typ wird nicht registriert.</translation>
    </message>
    <message>
        <source>Create uninstallation info in the registry.</source>
        <translation>Deinstallationsinformationen in der Registry anlegen.</translation>
    </message>
    <message>
        <source>Registry path </source>
        <translation>Registry-Pfad </translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Deinstallation</translation>
    </message>
    <message>
        <source>Prepare installation.</source>
        <translation>Installation vorbereiten.</translation>
    </message>
    <message>
        <source>Starting external command. (pre)</source>
        <translation>Externen Befehl starten (vorher).</translation>
    </message>
    <message>
        <source>Install files.</source>
        <translation>Dateien installieren.</translation>
    </message>
    <message>
        <source>Create shortcuts.</source>
        <translation>Verknüpfungen erstellen.</translation>
    </message>
    <message>
        <source>Register file extensions.</source>
        <translation>Dateiendungen registrieren.</translation>
    </message>
    <message>
        <source>Starting external command. (post)</source>
        <translation>Externen Befehl starten (nachher).</translation>
    </message>
    <message>
        <source>Clean up.</source>
        <translation>Aufräumen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Begin installation?</source>
        <translation>Installation beginnen?</translation>
    </message>
    <message>
        <source>Cancel installation?</source>
        <translation>Installation abbrechen?</translation>
    </message>
    <message>
        <source>failed!
</source>
        <translation>fehlgeschlagen!
</translation>
    </message>
    <message>
        <source>Executing external command</source>
        <translation>Ausführen des externen Befehls</translation>
    </message>
    <message>
        <source>failed! (post)
</source>
        <translation>fehlgeschlagen! (nachher)
</translation>
    </message>
    <message>
        <source>User canceled the installation!
</source>
        <translation>Der Benutzer hat die Installation abgebrochen!
</translation>
    </message>
    <message>
        <source>Successfully installed</source>
        <translation>Erfolgreich installiert</translation>
    </message>
    <message>
        <source>Failure during installation!</source>
        <translation>Fehler bei der Installation!</translation>
    </message>
    <message>
        <source>Create Shortcuts</source>
        <translation>Verknüpfungen erstellen</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Start menu</source>
        <translation>Startmenü</translation>
    </message>
    <message>
        <source>Binary folder</source>
        <translation>Programmverzeichnis</translation>
    </message>
    <message>
        <source>shortcut [%1.%2]</source>
        <translation>Verknüpfung [%1.%2]</translation>
    </message>
    <message>
        <source>Failed to determine path to Desktop folder!</source>
        <translation>Der Pfad des Desktop-Ordners konnte nicht ermittelt werden!</translation>
    </message>
    <message>
        <source>Failed to determine path to program folder!</source>
        <translation>Der Pfad des Ordners „Programme“ konnte nicht ermittelt werden!</translation>
    </message>
    <message>
        <source>Failed to create program folder in start menu!</source>
        <translation>Der Programmordner im Startmenü konnte nicht angelegt werden!</translation>
    </message>
    <message>
        <source>Error creating shortcut!
%1
%2
%3
</source>
        <translation>Fehler beim Erstellen der Verknüpfung!
%1
%2
%3
</translation>
    </message>
    <message>
        <source>------------ %1 %2 </source>
        <translation>------------ %1 %2 </translation>
    </message>
    <message>
        <source>------------ </source>
        <translation>------------ </translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Write install file</source>
        <translation>Installationsdatei schreiben</translation>
    </message>
    <message>
        <source>Not enough free space on %1 for the files: %2 MB are needed, %3 MB are free.
</source>
        <translation>Nicht genug freier Speicherplatz auf %1 für die Dateien: %2 MB werden benötigt, %3 MB sind frei.
</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Vorbereitung</translation>
    </message>
    <message>
        <source>is not a full path</source>
        <translation>ist kein vollständiger Pfad</translation>
    </message>
    <message>
        <source>can be changed by another user: %1</source>
        <translation>kann von einem anderen Benutzer geändert werden: %1</translation>
    </message>
    <message>
        <source>The installation directory can be changed by another user:
%1
Choose a directory that only the administrator can change.
</source>
        <translation>Das Installationsverzeichnis kann von einem anderen Benutzer geändert werden:
%1
Bitte ein Verzeichnis wählen, das nur der Administrator ändern kann.
</translation>
    </message>
    <message>
        <source>The registry&apos;s store can be changed by another user: %1</source>
        <translation>Der Speicher der Registry kann von einem anderen Benutzer geändert werden: %1</translation>
    </message>
    <message>
        <source>The install file had been replaced; the entries of this run are kept</source>
        <translation>Die Installationsdatei war ersetzt worden; die Einträge dieses Laufs bleiben erhalten</translation>
    </message>
    <message>
        <source>The installation directory &quot;%1&quot; is no longer the folder that was prepared</source>
        <translation>Das Installationsverzeichnis &quot;%1&quot; ist nicht mehr der vorbereitete Ordner</translation>
    </message>
    <message>
        <source>The archive&apos;s end record counts %1 entries; its directory holds %2.</source>
        <translation>Der Endeintrag des Archivs zählt %1 Einträge; sein Inhaltsverzeichnis enthält %2.</translation>
    </message>
    <message>
        <source>The install file is gone; the entries of this run are kept</source>
        <translation>Die Installationsdatei ist nicht mehr vorhanden; die Einträge dieses Laufs bleiben erhalten</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Open with</source>
        <translation>Öffnen mit</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Starting the ZERN Installer from a
UNC path is not allowed!

Exit ...
</source>
        <translation>Der ZERN Installer darf nicht von einem
UNC-Pfad aus gestartet werden!

Programmende ...
</translation>
    </message>
    <message>
        <source>This is not a valid installation directory
&apos;%1&apos;!

Exit ...
</source>
        <translation>Dies ist kein gültiges Installationsverzeichnis:
&apos;%1&apos;

Programmende ...
</translation>
    </message>
    <message>
        <source>A temporary directory is needed for installation!
Please create &quot;%1&quot;
and restart the ZERN Installer.
Exit ...
</source>
        <translation>Für die Installation wird ein temporäres Verzeichnis benötigt!
Bitte legen Sie „%1“ an
und starten Sie den ZERN Installer neu.
Programmende ...
</translation>
    </message>
    <message>
        <source>Cannot create log file!</source>
        <translation>Die Protokolldatei kann nicht angelegt werden!</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Programmende</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>ZERN Installer</source>
        <translation>ZERN Installer</translation>
    </message>
    <message>
        <source>Failed to write to install file!</source>
        <translation>Die Installationsdatei konnte nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>Fehler beim Lesen von</translation>
    </message>
    <message>
        <source>Exit ...</source>
        <translation>Programmende ...</translation>
    </message>
    <message>
        <source>Found the same installation level.</source>
        <translation>Gleicher Installationsstand gefunden.</translation>
    </message>
    <message>
        <source>Directory in use?</source>
        <translation>Verzeichnis in Verwendung?</translation>
    </message>
    <message>
        <source>Successfully removed: %1</source>
        <translation>Erfolgreich entfernt: %1</translation>
    </message>
    <message>
        <source>Remove directory failed! %1</source>
        <translation>Entfernen des Verzeichnisses fehlgeschlagen! %1</translation>
    </message>
    <message>
        <source>Successfully renamed backup directory to: %1</source>
        <translation>Sicherungsverzeichnis erfolgreich umbenannt in: %1</translation>
    </message>
    <message>
        <source>Rename directory failed! %1</source>
        <translation>Umbenennen des Verzeichnisses fehlgeschlagen! %1</translation>
    </message>
    <message>
        <source>Backup created: %1</source>
        <translation>Sicherung angelegt: %1</translation>
    </message>
    <message>
        <source>Create backup failed! %1</source>
        <translation>Anlegen der Sicherung fehlgeschlagen! %1</translation>
    </message>
    <message>
        <source>%1 does not exist.
</source>
        <translation>%1 existiert nicht.
</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;!

Exit ...
</source>
        <translation>&apos;%1&apos; kann nicht geschrieben werden!

Programmende ...
</translation>
    </message>
    <message>
        <source>Hotfix already installed in</source>
        <translation>Hotfix bereits installiert in</translation>
    </message>
    <message>
        <source>Hotfix was installed before!
Please use the ZFM Software Management
to rollback the Hotfix.</source>
        <translation>Dieser Hotfix war schon einmal installiert!
Bitte nehmen Sie den Hotfix mit dem
ZFM Software Management zurück.</translation>
    </message>
    <message>
        <source>Backup directory already exists!</source>
        <translation>Das Sicherungsverzeichnis existiert bereits!</translation>
    </message>
    <message>
        <source>Create Hotfix backup</source>
        <translation>Anlegen der Hotfix-Sicherung</translation>
    </message>
    <message>
        <source>failed!
</source>
        <translation>fehlgeschlagen!
</translation>
    </message>
    <message>
        <source>There is currently an older Hotfix installed.
Before you can successfully install this Hotfix,
the older Hotfix requires de-installing.
Uninstall now?</source>
        <translation>Derzeit ist ein älterer Hotfix installiert.
Bevor dieser Hotfix installiert werden kann,
muss der ältere Hotfix deinstalliert werden.
Jetzt deinstallieren?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>User canceled installation because Hotfix %1 is installed.
</source>
        <translation>Der Benutzer hat die Installation abgebrochen, weil Hotfix %1 installiert ist.
</translation>
    </message>
    <message>
        <source>User wants to remove ZFM Hotfix %1.
</source>
        <translation>Der Benutzer möchte den ZFM-Hotfix %1 entfernen.
</translation>
    </message>
    <message>
        <source>Remove Hotfix directory</source>
        <translation>Entfernen des Hotfix-Verzeichnisses</translation>
    </message>
    <message>
        <source>Successfully removed!</source>
        <translation>Erfolgreich entfernt!</translation>
    </message>
    <message>
        <source>Can&apos;t find &apos;%1&apos;!

Exit ...
</source>
        <translation>&apos;%1&apos; wurde nicht gefunden!

Programmende ...
</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The install file cannot hold this entry as it is:</source>
        <translation>Die Installationsdatei kann diesen Eintrag nicht unverändert aufnehmen:</translation>
    </message>
    <message>
        <source>%1 leads out of the installation: no backup is removed.</source>
        <translation>%1 führt aus der Installation hinaus: keine Sicherung wird entfernt.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Installation left out: %1 (%2)</source>
        <translation>Installation ausgelassen: %1 (%2)</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>Es ist eine symbolische Verknüpfung.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is larger than %1 MiB.</source>
        <translation>Sie ist größer als %1 MiB.</translation>
    </message>
    <message>
        <source>Can&apos;t read &apos;%1&apos;!

%2

Exit ...
</source>
        <translation>&apos;%1&apos; kann nicht gelesen werden!

%2

Programmende ...
</translation>
    </message>
    <message>
        <source>%1 more bytes of the command&apos;s output are not in the log.</source>
        <translation>%1 weitere Bytes der Ausgabe des Befehls stehen nicht im Protokoll.</translation>
    </message>
    <message>
        <source>[%1 bytes of the log before these lines are not shown]</source>
        <translation>[%1 Bytes des Protokolls vor diesen Zeilen werden nicht angezeigt]</translation>
    </message>
</context>
<context>
    <name>QTetrix</name>
    <message>
        <source>NEXT</source>
        <translation>NÄCHSTER</translation>
    </message>
    <message>
        <source>SCORE</source>
        <translation>PUNKTE</translation>
    </message>
    <message>
        <source>LEVEL</source>
        <translation>STUFE</translation>
    </message>
    <message>
        <source>LINES REMOVED</source>
        <translation>ENTFERNTE REIHEN</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
</context>
<context>
    <name>QTetrixBoard</name>
    <message>
        <source>Press &quot;Pause&quot;</source>
        <translation>Drücken Sie „Pause“</translation>
    </message>
</context>
<context>
    <name>Trust</name>
    <message>
        <source>%1 belongs to another user (%2)</source>
        <translation>%1 gehört einem anderen Benutzer (%2)</translation>
    </message>
    <message>
        <source>%1 is writable by other users</source>
        <translation>%1 ist für andere Benutzer beschreibbar</translation>
    </message>
    <message>
        <source>%1 is writable by its group</source>
        <translation>%1 ist für seine Gruppe beschreibbar</translation>
    </message>
    <message>
        <source>%1 cannot be looked at: %2</source>
        <translation>%1 kann nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>%1 leads through too many links</source>
        <translation>%1 führt über zu viele Verknüpfungen</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Temporary directory %1 not used: %2; using %3 instead</source>
        <translation>Temporäres Verzeichnis %1 nicht verwendet: %2; stattdessen wird %3 verwendet</translation>
    </message>
</context>
<context>
    <name>WizardBase</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>ZERNInstallerDialog</name>
    <message>
        <source>Can&apos;t find &apos;%1&apos;!

Exit ...
</source>
        <translation>&apos;%1&apos; wurde nicht gefunden!

Programmende ...
</translation>
    </message>
    <message>
        <source>The configuration file
&apos;%1&apos; (v%2)
is not compatible with this version (v%3)
of the ZERN Installer!

Exit ...
</source>
        <translation>Die Konfigurationsdatei
&apos;%1&apos; (v%2)
ist mit dieser Version (v%3)
des ZERN Installers nicht kompatibel!

Programmende ...
</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Define Installation Components - %1</source>
        <translation>Installationskomponenten festlegen - %1</translation>
    </message>
    <message>
        <source>Installation Directory</source>
        <translation>Zielverzeichnis</translation>
    </message>
    <message>
        <source>Select the target directory for %1</source>
        <translation>Zielverzeichnis für %1 wählen</translation>
    </message>
    <message>
        <source> is appended.</source>
        <translation> wird angehängt.</translation>
    </message>
    <message>
        <source>MERIX Directory</source>
        <translation>MERIX-Verzeichnis</translation>
    </message>
    <message>
        <source>Select the directory where MERIX is installed.</source>
        <translation>Wählen Sie das Verzeichnis, in dem MERIX installiert ist.</translation>
    </message>
    <message>
        <source>QLN Plenk Directories</source>
        <translation>QLN-Plenk-Verzeichnisse</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Select the QLN Plenk Administrator directory.</source>
        <translation>Wählen Sie das QLN-Plenk-Administratorverzeichnis.</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>Select the QLN Plenk Designer directory.</source>
        <translation>Wählen Sie das QLN-Plenk-Designerverzeichnis.</translation>
    </message>
    <message>
        <source>Platforms</source>
        <translation>Plattformen</translation>
    </message>
    <message>
        <source>Attach to installed products ...</source>
        <translation>An installierte Produkte anhängen ...</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Components: %1</source>
        <translation>Komponenten: %1</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Shortcut Preferences for %1</source>
        <translation>Verknüpfungen für %1 einrichten</translation>
    </message>
    <message>
        <source>Shortcuts for %1</source>
        <translation>Verknüpfungen für %1</translation>
    </message>
    <message>
        <source>Create shortcuts</source>
        <translation>Verknüpfungen erstellen</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Binary folder</source>
        <translation>Programmverzeichnis</translation>
    </message>
    <message>
        <source>Start menu</source>
        <translation>Startmenü</translation>
    </message>
    <message>
        <source>A&amp;ll users</source>
        <translation>A&amp;lle Benutzer</translation>
    </message>
    <message>
        <source>C&amp;urrent user</source>
        <translation>Nur für &amp;mich</translation>
    </message>
    <message>
        <source>Startup folder</source>
        <translation>Arbeitsverzeichnis</translation>
    </message>
    <message>
        <source>File extensions for %1</source>
        <translation>Dateiendungen für %1</translation>
    </message>
    <message>
        <source>Only for members of the Administrator group!</source>
        <translation>Nur für Mitglieder der Gruppe Administratoren!</translation>
    </message>
    <message>
        <source>Register extensions</source>
        <translation>Dateiendungen registrieren</translation>
    </message>
    <message>
        <source>Installation directory does not exist!</source>
        <translation>Das Installationsverzeichnis existiert nicht!</translation>
    </message>
    <message>
        <source>Please select another installation directory.</source>
        <translation>Bitte wählen Sie ein anderes Installationsverzeichnis.</translation>
    </message>
    <message>
        <source>Level found: %1
Level needed: %2</source>
        <translation>Gefundener Stand: %1
Benötigter Stand: %2</translation>
    </message>
    <message>
        <source>The GA Level of the ZFM installation path is
not at the correct level associated with this hotfix.</source>
        <translation>Der GA-Stand der ZFM-Installation in diesem Pfad
passt nicht zu diesem Hotfix.</translation>
    </message>
    <message>
        <source>The Service Pack of the ZFM installation path is
not at the correct level associated with this hotfix.</source>
        <translation>Das Service Pack der ZFM-Installation in diesem Pfad
passt nicht zu diesem Hotfix.</translation>
    </message>
    <message>
        <source>This ZFM installation already contains a hotfix.</source>
        <translation>Diese ZFM-Installation enthält bereits einen Hotfix.</translation>
    </message>
    <message>
        <source>Level found: %1
</source>
        <translation>Gefundener Stand: %1
</translation>
    </message>
    <message>
        <source>Or use the ZERN Software Management Tool to rollback
the prior Hotfix installation.</source>
        <translation>Oder nehmen Sie die frühere Hotfix-Installation mit dem
ZERN Software Management Tool zurück.</translation>
    </message>
    <message>
        <source>No valid ZFM installation found!</source>
        <translation>Keine gültige ZFM-Installation gefunden!</translation>
    </message>
    <message>
        <source>Please choose the toplevel directory of an ZFM installation.</source>
        <translation>Bitte wählen Sie das oberste Verzeichnis einer ZFM-Installation.</translation>
    </message>
    <message>
        <source>Please select another installation directory!
This directory does not contain the needed files.</source>
        <translation>Bitte wählen Sie ein anderes Installationsverzeichnis!
Dieses Verzeichnis enthält nicht die benötigten Dateien.</translation>
    </message>
    <message>
        <source>Please select another installation directory!
This directory already exists.</source>
        <translation>Bitte wählen Sie ein anderes Installationsverzeichnis!
Dieses Verzeichnis existiert bereits.</translation>
    </message>
    <message>
        <source>Please select a valid MERIX root directory!</source>
        <translation>Bitte wählen Sie ein gültiges MERIX-Stammverzeichnis!</translation>
    </message>
    <message>
        <source>CAUTION
You are trying to install ZFM R%1.

Currently MERIX R%2 is installed.</source>
        <translation>ACHTUNG
Sie versuchen, ZFM R%1 zu installieren.

Derzeit ist MERIX R%2 installiert.</translation>
    </message>
    <message>
        <source>CAUTION
Service Pack %1 is required.

You have a higher Service Pack: %2.</source>
        <translation>ACHTUNG
Service Pack %1 wird benötigt.

Sie haben ein höheres Service Pack: %2.</translation>
    </message>
    <message>
        <source>Please insert the product CD and press Ok!</source>
        <translation>Bitte legen Sie die Produkt-CD ein und klicken Sie auf „OK“!</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>User has canceled the installation!</source>
        <translation>Der Benutzer hat die Installation abgebrochen!</translation>
    </message>
    <message>
        <source>Please select a platform!</source>
        <translation>Bitte wählen Sie eine Plattform!</translation>
    </message>
    <message>
        <source>Please select a language!</source>
        <translation>Bitte wählen Sie eine Sprache!</translation>
    </message>
    <message>
        <source>Please select a component!</source>
        <translation>Bitte wählen Sie eine Komponente!</translation>
    </message>
    <message>
        <source> has to be selected!
</source>
        <translation> muss ausgewählt werden!
</translation>
    </message>
    <message>
        <source>Cannot calculate the free space on the target drive.
Do you want to use the installation path anyway?</source>
        <translation>Der freie Speicherplatz auf dem Ziellaufwerk kann nicht ermittelt werden.
Möchten Sie den Installationspfad trotzdem verwenden?</translation>
    </message>
    <message>
        <source>Not enough free space on your target drive!
Do you want to use the installation path anyway?</source>
        <translation>Auf dem Ziellaufwerk ist nicht genügend Speicherplatz frei!
Möchten Sie den Installationspfad trotzdem verwenden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Please select the products ...</source>
        <translation>Bitte wählen Sie die Produkte aus ...</translation>
    </message>
    <message>
        <source>Do you want to install %1?</source>
        <translation>Möchten Sie %1 installieren?</translation>
    </message>
    <message>
        <source>Installation Progress for %1</source>
        <translation>Installationsfortschritt für %1</translation>
    </message>
    <message>
        <source>Installation steps</source>
        <translation>Installationsschritte</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Goodbye!</source>
        <translation>Auf Wiedersehen!</translation>
    </message>
    <message>
        <source>Thank you for installing the
ZERN products!</source>
        <translation>Danke für die Installation
der ZERN-Produkte!</translation>
    </message>
    <message>
        <source>View log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Please install ZFM Windows %1 bit
for this operating system.</source>
        <translation>Bitte installieren Sie für dieses Betriebssystem
ZFM für Windows %1 Bit.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Programmende</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>The current user must have administrator privileges
to install %1.</source>
        <translation>Zur Installation von %1 benötigt der aktuelle
Benutzer Administratorrechte.</translation>
    </message>
    <message>
        <source>Can&apos;t find 
&apos;%1&apos;!

Exit ...
</source>
        <translation>Datei nicht gefunden:
&apos;%1&apos;

Programmende ...
</translation>
    </message>
    <message>
        <source>Unable to start HTML browser!</source>
        <translation>Der HTML-Browser kann nicht gestartet werden!</translation>
    </message>
    <message>
        <source>Really quit?</source>
        <translation>Wirklich beenden?</translation>
    </message>
    <message>
        <source>Please enter the full path of the installation directory!</source>
        <translation>Bitte geben Sie den vollständigen Pfad des Installationsverzeichnisses ein!</translation>
    </message>
    <message>
        <source>Please select another installation directory!
The character %1 cannot be used in an installation directory.</source>
        <translation>Bitte wählen Sie ein anderes Installationsverzeichnis!
Das Zeichen %1 kann in einem Installationsverzeichnis nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Please enter the full path of the QLN Plenk directory!</source>
        <translation>Bitte geben Sie den vollständigen Pfad des QLN-Plenk-Verzeichnisses ein!</translation>
    </message>
    <message>
        <source>Can&apos;t read &apos;%1&apos;!

%2

Exit ...
</source>
        <translation>&apos;%1&apos; kann nicht gelesen werden!

%2

Programmende ...
</translation>
    </message>
    <message>
        <source>The start menu folder of %1 in the configuration cannot be expanded:
%2
</source>
        <translation>Der Startmenü-Ordner von %1 in der Konfiguration kann nicht aufgelöst werden:
%2
</translation>
    </message>
    <message>
        <source>Please select another installation directory!
The path is longer than the system allows (%1 bytes).</source>
        <translation>Bitte wählen Sie ein anderes Installationsverzeichnis!
Der Pfad ist länger, als das System erlaubt (%1 Bytes).</translation>
    </message>
</context>
<context>
    <name>ZFM</name>
    <message>
        <source>No ZFM VersionControlFile found.</source>
        <translation>Keine ZFM-Versionskontrolldatei gefunden.</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>No previously installed ZFM found.</source>
        <translation>Kein bereits installiertes ZFM gefunden.</translation>
    </message>
    <message>
        <source>Current ZFM version:</source>
        <translation>Aktuelle ZFM-Version:</translation>
    </message>
    <message>
        <source>About to install ZFM:</source>
        <translation>Zu installierendes ZFM:</translation>
    </message>
</context>
</TS>
