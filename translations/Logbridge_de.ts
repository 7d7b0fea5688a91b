<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppSetupWizard</name>
    <message>
        <source>Initial Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Logbridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Logbridge takes the workouts recorded by your GPS watch, power meter or head unit off the device and saves them: to your %1 account, to a folder on this computer, or to the Velantro AXO+ analysis application.&lt;/p&gt;&lt;p&gt;The next pages set up your %1 account and where your workouts go. Everything can be changed later from the Application menu.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Optional) Enter your %1 login information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entering your %1 username and password is optional. Uploading your workouts to %1 is free.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Don&apos;t have a Velantro account? &lt;a href=&apos;%1&apos; &gt;Create one now,&lt;/a&gt; its free and easy.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username/Password could not be authenticated. Wrong password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logbridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <message>
        <source>Add/Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please choose an account from the dropdown on the toolbar, or add one with &quot;Add/Edit...&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued files: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear selected workouts from list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please choose a device from the dropdown on the toolbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No workouts found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      No workouts found.                      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving parsed results...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred while changing the settings of the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright %1 Corvexa, LLC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online Help...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close without saving workouts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the selected files?

Warning: Bulk uploading of workouts will not overwrite
existing workouts and duplicates may be created.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this dialog again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created. Nothing was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merged Workout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 dropped files could not be imported. See details for more information.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CQueueUploadWorker</name>
    <message>
        <source>Error saving workout of %1: cannot create %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving workout of %1: cannot write into %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching for files to upload...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: cannot read the accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: unknown username &lt;%1&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: invalid username or password &lt;%1&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading workouts for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error uploading workout: %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error uploading workout: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error moving uploaded workout %1 to %2</source>
        <translation type="unfinished"></translation>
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
    <name>CUploadProgressDialog</name>
    <message>
        <source>Uploading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserCredsDlg</name>
    <message>
        <source>%1 Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username can not be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username already exists: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password can not be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username/Password could not be authenticated. Wrong password?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWorkoutTableModel</name>
    <message>
        <source>Save To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWorkoutTableModelDelegate</name>
    <message>
        <source>Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web - Velantro Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velantro AXO+ 3.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velantro AXO+ 4.0</source>
        <translation type="unfinished"></translation>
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
    <name>DeviceOperation</name>
    <message>
        <source>Download %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred while attempting to download from the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download error %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred while attempting to erase the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase error %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred while attempting to update the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update error %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intializing %1 on %2...</source>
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
    <name>HubMeter</name>
    <message>
        <source>Connecting to Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 samples received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erasing Ride Data, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IOException</name>
    <message>
        <source>the unit did not answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data was damaged</source>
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
    <name>SerialPortDevice</name>
    <message>
        <source>The port is already open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such serial port</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UploadReport</name>
    <message>
        <source>Finished saving %1 of %2 queued workouts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

There were errors while uploading. See details for more information.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserCreds</name>
    <message>
        <source>Enter your %1 username.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your %1 password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username:</source>
        <translation type="unfinished">Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserOptions</name>
    <message>
        <source>Bike</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Walk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross train</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mountain Bike</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XC Ski</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rowing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm before saving.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Sport:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velantro AXO+ 3.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velantro AXO+ 4.0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsersDlg</name>
    <message>
        <source>Manage User Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add/Create a new user account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove/Delete the selected user account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Secure Sockets (SSL) communication to server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save results.&lt;br&gt;%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VlWebService::VlWebService</name>
    <message>
        <source>The service client was called from another thread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another call to the service is still running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network transport error (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from the service within %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service sent an unreadable answer to %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service sent no answer to %1</source>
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
<context>
    <name>hubmeter::HubMeterDevice</name>
    <message>
        <source>HubMeter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Beam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: The download from %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Unable to write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: The download was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HubMeter Download Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Combine workouts when time gap is less than: (minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Unable to erase the rides on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: The download from %1 failed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Unable to erase the rides on %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
