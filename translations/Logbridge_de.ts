<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CMainWindowImpl</name>
    <message>
        <source>Loading Plugins...</source>
        <translation>Plug-ins werden geladen...</translation>
    </message>
    <message>
        <source>&lt;p style=&apos;color:#1F247A&apos;&gt;Connect your device, select the device name above, and click the &quot;Download from&lt;br/&gt;Device&quot; or &quot;Open Files&quot; button. Or, drag device files here to bulk import them to&lt;br/&gt;Velantro Online or AXO+.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to Refresh</source>
        <translation>Zum Aktualisieren klicken</translation>
    </message>
</context>
<context>
    <name>CSdxBrowse</name>
    <message>
        <source>Browse:</source>
        <translation>Durchsuchen:</translation>
    </message>
    <message>
        <source>Open Files</source>
        <translation>Dateien öffnen</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Eine oder mehrere Dateien zum Öffnen wählen</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>Converts workout files through the device plug-ins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the device kinds of the plug-ins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load the plug-ins from &lt;dir&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import with the device &lt;name&gt; only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output format: json (default) or sdx.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to &lt;path&gt; (json) or into the folder &lt;path&gt; (sdx).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workout files to convert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no plug-in folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--list-devices takes no FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no FILE given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown format %1 (json or sdx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format sdx needs --output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write a workout into %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePluginInterface</name>
    <message>
        <source>Port:</source>
        <translation>Anschluss:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>FirstRunSetup</name>
    <message>
        <source>Unable to continue</source>
        <translation>Fortfahren nicht möglich</translation>
    </message>
    <message>
        <source>Unable to create directories for the application&apos;s files.</source>
        <translation>Die Ordner für die Dateien des Programms können nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Unable to create application database.</source>
        <translation>Die Programmdatenbank kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Application database replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application database could not be opened. It was kept as &quot;%1&quot; and a new one was created; accounts and settings start afresh.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Unable to add user</source>
        <translation>Benutzer kann nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Unable to add the user.  Please try again using the configuration menus.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Anschluss:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download from device.</source>
        <translation>Vom Gerät herunterladen.</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select:</source>
        <translation>Auswahl:</translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;All&quot;&gt;All&lt;/a&gt;&lt;/qt&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;None&quot;&gt;None&lt;/a&gt;&lt;/qt&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click activity to edit...</source>
        <translation>Doppelklick auf eine Aktivität zum Bearbeiten...</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Configure Device...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change settings on the device itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Login &amp;Accounts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage user account information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application.</source>
        <translation>Das Programm beenden.</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>View Online Help</source>
        <translation>Online-Hilfe anzeigen</translation>
    </message>
    <message>
        <source>About Logbridge</source>
        <translation>Über Logbridge</translation>
    </message>
    <message>
        <source>Compatible Devices and Formats</source>
        <translation>Unterstützte Geräte und Formate</translation>
    </message>
    <message>
        <source>Clear Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Ports</source>
        <translation>Anschlüsse aktualisieren</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>Gerät aktualisieren</translation>
    </message>
    <message>
        <source>View Saved Files</source>
        <translation>Gespeicherte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Queued Files</source>
        <translation>Wartende Dateien hochladen</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Aktualisierungen suchen...</translation>
    </message>
    <message>
        <source>Merge Workouts</source>
        <translation>Trainings zusammenführen</translation>
    </message>
    <message>
        <source>Merge two or more selected workouts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkoutFileImporter</name>
    <message>
        <source>files without a suffix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.%1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device named &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not import %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device imports %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create a temporary folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>refused by every device that imports %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>refused by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot decompress: out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the decompressed file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corrupt compressed data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decompressed data exceeds %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>truncated compressed data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
