<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QMessageBox</name>
    <message>
        <source>A temporary directory is needed for installation!
Please create &quot;%1&quot;
and restart the ZERN Installer.
Exit ...
</source>
        <translation>Ein temporäres Verzeichnis wird benötigt!
Bitte &quot;%1&quot; anlegen
und den ZERN Installer neu starten.
Ende ...
</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Gut</translation>
    </message>
</context>
</TS>
