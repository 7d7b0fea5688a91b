<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppSetupWizard</name>
    <message>
        <source>Initial Setup</source>
        <translation>Ersteinrichtung</translation>
    </message>
    <message>
        <source>Welcome to Logbridge</source>
        <translation>Willkommen bei Logbridge</translation>
    </message>
    <message>
        <source>&lt;p&gt;Logbridge takes the workouts recorded by your GPS watch, power meter or head unit off the device and saves them: to your %1 account, to a folder on this computer, or to the Velantro AXO+ analysis application.&lt;/p&gt;&lt;p&gt;The next pages set up your %1 account and where your workouts go. Everything can be changed later from the Application menu.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Logbridge holt die Trainings, die Ihre GPS-Uhr, Ihr Leistungsmesser oder Ihr Radcomputer aufgezeichnet hat, vom Gerät und speichert sie: in Ihrem %1-Konto, in einem Ordner auf diesem Computer oder im Analyseprogramm Velantro AXO+.&lt;/p&gt;&lt;p&gt;Auf den nächsten Seiten richten Sie Ihr %1-Konto ein und legen fest, wohin Ihre Trainings gehen. Alles lässt sich später über das Programmmenü ändern.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>(Optional) Enter your %1 login information</source>
        <translation>(Optional) Geben Sie Ihre Anmeldedaten für %1 ein</translation>
    </message>
    <message>
        <source>Entering your %1 username and password is optional. Uploading your workouts to %1 is free.</source>
        <translation>Die Eingabe Ihres Benutzernamens und Passworts für %1 ist optional. Das Hochladen Ihrer Trainings zu %1 ist kostenlos.</translation>
    </message>
    <message>
        <source>&lt;p&gt;Don&apos;t have a Velantro account? &lt;a href=&apos;%1&apos; &gt;Create one now,&lt;/a&gt; its free and easy.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Sie haben noch kein Velantro-Konto? &lt;a href=&apos;%1&apos; &gt;Legen Sie jetzt eines an,&lt;/a&gt; es ist kostenlos und einfach.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Choose:</source>
        <translation>Auswählen:</translation>
    </message>
    <message>
        <source>Username/Password could not be authenticated. Wrong password?</source>
        <translation>Benutzername und Passwort konnten nicht bestätigt werden. Falsches Passwort?</translation>
    </message>
    <message>
        <source>Logbridge</source>
        <translation>Logbridge</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
</context>
<context>
    <name>CFitParser</name>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1: Lesen nicht möglich: %2</translation>
    </message>
    <message>
        <source>%1: refused: larger than %2 bytes</source>
        <translation>%1: abgelehnt: größer als %2 Byte</translation>
    </message>
    <message>
        <source>%1: refused: %2</source>
        <translation>%1: abgelehnt: %2</translation>
    </message>
</context>
<context>
    <name>CKioskLoginDlg</name>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Sign up for a free account now...</source>
        <translation>Jetzt ein kostenloses Konto anlegen...</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>The web service did not accept this username and password.</source>
        <translation>Der Webdienst hat diesen Benutzernamen und dieses Passwort nicht angenommen.</translation>
    </message>
</context>
<context>
    <name>CKioskWatchdogDlg</name>
    <message>
        <source>10 seconds</source>
        <translation>10 Sekunden</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Stay logged in</source>
        <translation>Angemeldet bleiben</translation>
    </message>
    <message>
        <source>You will be automatically logged out in...</source>
        <translation>Sie werden automatisch abgemeldet in...</translation>
    </message>
    <message>
        <source>%1 Seconds</source>
        <translation>%1 Sekunden</translation>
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
        <translation>&lt;p style=&apos;color:#1F247A&apos;&gt;Schließen Sie Ihr Gerät an, wählen Sie oben den Gerätenamen und klicken Sie auf „Vom Gerät&lt;br/&gt;herunterladen“ oder „Dateien öffnen“. Oder ziehen Sie Gerätedateien hierher, um sie gesammelt&lt;br/&gt;in Velantro Online oder AXO+ zu importieren.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Click to Refresh</source>
        <translation>Zum Aktualisieren klicken</translation>
    </message>
    <message>
        <source>Add/Edit...</source>
        <translation>Hinzufügen/Bearbeiten...</translation>
    </message>
    <message>
        <source>No account</source>
        <translation>Kein Konto</translation>
    </message>
    <message>
        <source>Please choose an account from the dropdown on the toolbar, or add one with &quot;Add/Edit...&quot;.</source>
        <translation>Bitte wählen Sie ein Konto aus der Liste in der Werkzeugleiste oder fügen Sie mit „Hinzufügen/Bearbeiten...“ eines hinzu.</translation>
    </message>
    <message>
        <source>Queued files: %1</source>
        <translation>Wartende Dateien: %1</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Clear selected workouts from list?</source>
        <translation>Ausgewählte Trainings aus der Liste entfernen?</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>Please choose a device from the dropdown on the toolbar.</source>
        <translation>Bitte wählen Sie ein Gerät aus der Liste in der Werkzeugleiste.</translation>
    </message>
    <message>
        <source>No workouts found.</source>
        <translation>Keine Trainings gefunden.</translation>
    </message>
    <message>
        <source>      No workouts found.                      </source>
        <translation>      Keine Trainings gefunden.                      </translation>
    </message>
    <message>
        <source>Saving parsed results...</source>
        <translation>Ausgewertete Ergebnisse werden gespeichert...</translation>
    </message>
    <message>
        <source>Erase %1 ?</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <source>Update %1 ?</source>
        <translation>%1 aktualisieren?</translation>
    </message>
    <message>
        <source>Settings error %1</source>
        <translation>Einstellungsfehler %1</translation>
    </message>
    <message>
        <source>An error occurred while changing the settings of the %1.</source>
        <translation>Beim Ändern der Einstellungen des Geräts %1 ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Copyright %1 Corvexa, LLC.</source>
        <translation>Copyright %1 Corvexa, LLC.</translation>
    </message>
    <message>
        <source>Online Help...</source>
        <translation>Online-Hilfe...</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Close without saving workouts?</source>
        <translation>Ohne Speichern der Trainings schließen?</translation>
    </message>
    <message>
        <source>Save the selected files?

Warning: Bulk uploading of workouts will not overwrite
existing workouts and duplicates may be created.
</source>
        <translation>Die ausgewählten Dateien speichern?

Warnung: Beim gesammelten Hochladen werden vorhandene
Trainings nicht überschrieben, es können Duplikate entstehen.
</translation>
    </message>
    <message>
        <source>Don&apos;t show this dialog again</source>
        <translation>Diesen Dialog nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Fehler beim Speichern</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created. Nothing was saved.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Application database damaged</source>
        <translation>Programmdatenbank beschädigt</translation>
    </message>
    <message>
        <source>The application database &quot;%1&quot; could not be opened. It will be kept under another name and a new one created: the set-up that follows asks for your account and options again.</source>
        <translation>Die Programmdatenbank „%1“ konnte nicht geöffnet werden. Sie wird unter einem anderen Namen aufbewahrt und eine neue angelegt: Die folgende Einrichtung fragt Ihr Konto und Ihre Optionen erneut ab.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>The account %1 could not be stored, so workouts cannot be saved for it. Please tell the staff.</source>
        <translation>Das Konto %1 konnte nicht gespeichert werden, daher können keine Trainings dafür gespeichert werden. Bitte wenden Sie sich an das Personal.</translation>
    </message>
    <message numerus="yes">
        <source>%n workouts could not be uploaded yet; they will be sent the next time you sign in here.</source>
        <translation>
            <numerusform>%n Training konnte noch nicht hochgeladen werden; es wird gesendet, wenn Sie sich das nächste Mal hier anmelden.</numerusform>
            <numerusform>%n Trainings konnten noch nicht hochgeladen werden; sie werden gesendet, wenn Sie sich das nächste Mal hier anmelden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Logout without saving workouts?</source>
        <translation>Ohne Speichern der Trainings abmelden?</translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
</context>
<context>
    <name>CQueueUploadWorker</name>
    <message>
        <source>Error saving workout of %1: cannot create %2</source>
        <translation>Fehler beim Speichern eines Trainings von %1: %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Error saving workout of %1: cannot write into %2</source>
        <translation>Fehler beim Speichern eines Trainings von %1: In %2 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Searching for files to upload...</source>
        <translation>Dateien zum Hochladen werden gesucht...</translation>
    </message>
    <message>
        <source>Logging in %1</source>
        <translation>%1 wird angemeldet</translation>
    </message>
    <message>
        <source>Uploading workouts for %1</source>
        <translation>Trainings für %1 werden hochgeladen</translation>
    </message>
    <message>
        <source>Saving workouts...</source>
        <translation>Trainings werden gespeichert...</translation>
    </message>
    <message numerus="yes">
        <source>Handing %n workout(s) to AXO...</source>
        <translation>
            <numerusform>%n Training wird an AXO übergeben...</numerusform>
            <numerusform>%n Trainings werden an AXO übergeben...</numerusform>
        </translation>
    </message>
    <message>
        <source>Error: the workouts of %1 stay queued: the folder %2 for uploaded workouts cannot be created.</source>
        <translation>Fehler: Die Trainings von %1 bleiben in der Warteschlange: Der Ordner %2 für hochgeladene Trainings kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Error: the workouts of %1 stay queued: the accounts cannot be read from the application database.</source>
        <translation>Fehler: Die Trainings von %1 bleiben in der Warteschlange: Die Konten können nicht aus der Programmdatenbank gelesen werden.</translation>
    </message>
    <message>
        <source>Error: unknown username &lt;%1&gt;: the workouts in this queued folder belong to no account. Add the account under Edit Login Accounts to upload them.</source>
        <translation>Fehler: Unbekannter Benutzername &lt;%1&gt;: Die Trainings in diesem Warteschlangenordner gehören zu keinem Konto. Fügen Sie das Konto unter „Anmeldekonten bearbeiten“ hinzu, um sie hochzuladen.</translation>
    </message>
    <message>
        <source>Error: invalid username or password &lt;%1&gt;: the account has no password. Add its password under Edit Login Accounts to upload its workouts.</source>
        <translation>Fehler: Ungültiger Benutzername oder ungültiges Passwort &lt;%1&gt;: Das Konto hat kein Passwort. Tragen Sie sein Passwort unter „Anmeldekonten bearbeiten“ ein, um seine Trainings hochzuladen.</translation>
    </message>
    <message>
        <source>Error: cannot log in as %1: the web service did not accept the user name or password. Correct the password under Edit Login Accounts; the workouts stay queued.</source>
        <translation>Fehler: Anmeldung als %1 nicht möglich: Der Webdienst hat den Benutzernamen oder das Passwort nicht angenommen. Korrigieren Sie das Passwort unter „Anmeldekonten bearbeiten“; die Trainings bleiben in der Warteschlange.</translation>
    </message>
    <message>
        <source>Error: cannot log in as %1: %2. The workouts stay queued and are sent next time.</source>
        <translation>Fehler: Anmeldung als %1 nicht möglich: %2. Die Trainings bleiben in der Warteschlange und werden beim nächsten Mal gesendet.</translation>
    </message>
    <message>
        <source>Error uploading workout: the web service rejected %1; it was not uploaded and is kept in &quot;%2&quot;.</source>
        <translation>Fehler beim Hochladen eines Trainings: Der Webdienst hat %1 abgelehnt; es wurde nicht hochgeladen und wird in „%2“ aufbewahrt.</translation>
    </message>
    <message>
        <source>Error uploading workout: the web service rejected %1 (%3); it was not uploaded and is kept in &quot;%2&quot;.</source>
        <translation>Fehler beim Hochladen eines Trainings: Der Webdienst hat %1 abgelehnt (%3); es wurde nicht hochgeladen und wird in „%2“ aufbewahrt.</translation>
    </message>
    <message>
        <source>Error uploading workout: %1 was not sent: %2. It stays queued and is sent again next time.</source>
        <translation>Fehler beim Hochladen eines Trainings: %1 wurde nicht gesendet: %2. Es bleibt in der Warteschlange und wird beim nächsten Mal erneut gesendet.</translation>
    </message>
    <message>
        <source>Error: the uploaded workout %1 stays in the queue: the folder %2 cannot be created. It may be sent again next time.</source>
        <translation>Fehler: Das hochgeladene Training %1 bleibt in der Warteschlange: Der Ordner %2 kann nicht angelegt werden. Es wird beim nächsten Mal möglicherweise erneut gesendet.</translation>
    </message>
    <message>
        <source>Error: the uploaded workout %1 stays in the queue: it cannot be moved into %2. It may be sent again next time.</source>
        <translation>Fehler: Das hochgeladene Training %1 bleibt in der Warteschlange: Es kann nicht nach %2 verschoben werden. Es wird beim nächsten Mal möglicherweise erneut gesendet.</translation>
    </message>
</context>
<context>
    <name>CSRMDevice</name>
    <message>
        <source>Beginning download...</source>
        <translation>Download wird gestartet...</translation>
    </message>
    <message>
        <source>Failed to initialize driver.</source>
        <translation>Der Treiber konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>Failed to Download SRM Data</source>
        <translation>SRM-Daten konnten nicht heruntergeladen werden</translation>
    </message>
    <message>
        <source>Download succeeded. Parsing workouts.</source>
        <translation>Download erfolgreich. Trainings werden ausgewertet.</translation>
    </message>
    <message>
        <source>Parsing results...</source>
        <translation>Ergebnisse werden ausgewertet...</translation>
    </message>
    <message>
        <source>No rides reported.</source>
        <translation>Keine Fahrten gemeldet.</translation>
    </message>
    <message>
        <source>Connecting to device...</source>
        <translation>Verbindung zum Gerät wird hergestellt...</translation>
    </message>
    <message>
        <source>Error: The device did not confirm that its memory was erased.</source>
        <translation>Fehler: Das Gerät hat das Löschen seines Speichers nicht bestätigt.</translation>
    </message>
    <message>
        <source>Failed to erase memory on the device.</source>
        <translation>Der Speicher des Geräts konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>CSRMPC6</name>
    <message>
        <source>Error: Missing transport.</source>
        <translation>Fehler: Keine Verbindung zum Gerät.</translation>
    </message>
    <message>
        <source>Error: Invalid checksum.</source>
        <translation>Fehler: Ungültige Prüfsumme.</translation>
    </message>
    <message>
        <source>Error: Wrong response to command.</source>
        <translation>Fehler: Falsche Antwort auf einen Befehl.</translation>
    </message>
    <message>
        <source>Connected to device: rev.%1</source>
        <translation>Mit dem Gerät verbunden: Rev. %1</translation>
    </message>
    <message>
        <source>Checking firmware version...</source>
        <translation>Firmware-Version wird geprüft...</translation>
    </message>
    <message>
        <source>Error: No response from device.  Please check that the device is connected to the computer.  In some cases, you may need to wake the device by pressing the [mode] button on the console.</source>
        <translation>Fehler: Keine Antwort vom Gerät.  Bitte prüfen Sie, ob das Gerät mit dem Computer verbunden ist.  Unter Umständen müssen Sie das Gerät mit der Taste [mode] am Display aufwecken.</translation>
    </message>
    <message>
        <source>Retrieving number of training files...</source>
        <translation>Anzahl der Trainingsdateien wird abgefragt...</translation>
    </message>
    <message>
        <source>Error: Failed to retrieve number of training files.</source>
        <translation>Fehler: Die Anzahl der Trainingsdateien konnte nicht abgefragt werden.</translation>
    </message>
    <message>
        <source>Downloading training files...</source>
        <translation>Trainingsdateien werden heruntergeladen...</translation>
    </message>
    <message>
        <source>There are no rides to download.</source>
        <translation>Es gibt keine Fahrten zum Herunterladen.</translation>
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
        <translation>Hochladen</translation>
    </message>
</context>
<context>
    <name>CUserCredsDlg</name>
    <message>
        <source>%1 Account</source>
        <translation>%1-Konto</translation>
    </message>
    <message>
        <source>Username can not be blank</source>
        <translation>Der Benutzername darf nicht leer sein</translation>
    </message>
    <message>
        <source>Username already exists: %1</source>
        <translation>Der Benutzername ist bereits vorhanden: %1</translation>
    </message>
    <message>
        <source>Password can not be blank</source>
        <translation>Das Passwort darf nicht leer sein</translation>
    </message>
    <message>
        <source>Username/Password could not be authenticated. Wrong password?</source>
        <translation>Benutzername und Passwort konnten nicht bestätigt werden. Falsches Passwort?</translation>
    </message>
    <message>
        <source>Username/Password could not be checked: %1. The account is kept.</source>
        <translation>Benutzername und Passwort konnten nicht geprüft werden: %1. Das Konto wird beibehalten.</translation>
    </message>
</context>
<context>
    <name>CWorkoutTableModel</name>
    <message>
        <source>Save To</source>
        <translation>Speichern in</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Sport</source>
        <translation>Sportart</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>CWorkoutTableModelDelegate</name>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Web - Velantro Online</source>
        <translation>Web - Velantro Online</translation>
    </message>
    <message>
        <source>Velantro AXO+ 3.0</source>
        <translation>Velantro AXO+ 3.0</translation>
    </message>
    <message>
        <source>Velantro AXO+ 4.0</source>
        <translation>Velantro AXO+ 4.0</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>Converts workout files through the device plug-ins.</source>
        <translation>Wandelt Trainingsdateien mit den Geräte-Plug-ins um.</translation>
    </message>
    <message>
        <source>List the device kinds of the plug-ins.</source>
        <translation>Die Gerätearten der Plug-ins auflisten.</translation>
    </message>
    <message>
        <source>Load the plug-ins from &lt;dir&gt;.</source>
        <translation>Die Plug-ins aus &lt;dir&gt; laden.</translation>
    </message>
    <message>
        <source>dir</source>
        <translation>dir</translation>
    </message>
    <message>
        <source>Import with the device &lt;name&gt; only.</source>
        <translation>Nur mit dem Gerät &lt;name&gt; importieren.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Output format: json (default) or sdx.</source>
        <translation>Ausgabeformat: json (Standard) oder sdx.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>format</translation>
    </message>
    <message>
        <source>Write to &lt;path&gt; (json) or into the folder &lt;path&gt; (sdx).</source>
        <translation>Nach &lt;path&gt; (json) oder in den Ordner &lt;path&gt; (sdx) schreiben.</translation>
    </message>
    <message>
        <source>path</source>
        <translation>path</translation>
    </message>
    <message>
        <source>Workout files to convert.</source>
        <translation>Umzuwandelnde Trainingsdateien.</translation>
    </message>
    <message>
        <source>no plug-in folder %1</source>
        <translation>kein Plug-in-Ordner %1</translation>
    </message>
    <message>
        <source>--list-devices takes no FILE</source>
        <translation>--list-devices erwartet keine FILE</translation>
    </message>
    <message>
        <source>no FILE given</source>
        <translation>keine FILE angegeben</translation>
    </message>
    <message>
        <source>unknown format %1 (json or sdx)</source>
        <translation>unbekanntes Format %1 (json oder sdx)</translation>
    </message>
    <message>
        <source>--format sdx needs --output</source>
        <translation>--format sdx braucht --output</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot write a workout into %1</source>
        <translation>in %1 kann kein Training geschrieben werden</translation>
    </message>
</context>
<context>
    <name>CrankfiveLink</name>
    <message>
        <source>Error: Failed to wake PCV.
Press [mode] button on device and try again.</source>
        <translation>Fehler: PCV konnte nicht aufgeweckt werden.
Drücken Sie die Taste [mode] am Gerät und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to read slope.</source>
        <translation>Die Steigung (Slope) konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Failed to read offset.</source>
        <translation>Der Offset konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Failed to read wheel circumference.</source>
        <translation>Der Radumfang konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Error: Failed to read rider&apos;s initials.</source>
        <translation>Fehler: Die Initialen des Fahrers konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Downloading ride data...</source>
        <translation>Fahrtdaten werden heruntergeladen...</translation>
    </message>
    <message>
        <source>Timeout reading data or invalid response from device.</source>
        <translation>Zeitüberschreitung beim Lesen der Daten oder ungültige Antwort vom Gerät.</translation>
    </message>
    <message>
        <source>Connecting to device...</source>
        <translation>Verbindung zum Gerät wird hergestellt...</translation>
    </message>
    <message>
        <source>Failed to wake PCV.
Press [mode] button on device and try again.</source>
        <translation>PCV konnte nicht aufgeweckt werden.
Drücken Sie die Taste [mode] am Gerät und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Erasing memory...</source>
        <translation>Speicher wird gelöscht...</translation>
    </message>
    <message>
        <source>Failed to clear memory.</source>
        <translation>Der Speicher konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Erasing intervals...</source>
        <translation>Intervalle werden gelöscht...</translation>
    </message>
    <message>
        <source>Failed to clear interval information.</source>
        <translation>Die Intervalldaten konnten nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>DeviceOperation</name>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Fehler beim Herunterladen</translation>
    </message>
    <message>
        <source>An error occurred while attempting to download from the %1.</source>
        <translation>Beim Herunterladen vom Gerät %1 ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Download error %1</source>
        <translation>Fehler beim Herunterladen %1</translation>
    </message>
    <message>
        <source>Download error %1 %2</source>
        <translation>Fehler beim Herunterladen %1 %2</translation>
    </message>
    <message>
        <source>Erase %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Erase error</source>
        <translation>Fehler beim Löschen</translation>
    </message>
    <message>
        <source>An error occurred while attempting to erase the %1.</source>
        <translation>Beim Löschen des Geräts %1 ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Erase error %1</source>
        <translation>Fehler beim Löschen %1</translation>
    </message>
    <message>
        <source>Erase error %1 %2</source>
        <translation>Fehler beim Löschen %1 %2</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>%1 aktualisieren</translation>
    </message>
    <message>
        <source>Update error</source>
        <translation>Fehler beim Aktualisieren</translation>
    </message>
    <message>
        <source>An error occurred while attempting to update the %1.</source>
        <translation>Beim Aktualisieren des Geräts %1 ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Update error %1</source>
        <translation>Fehler beim Aktualisieren %1</translation>
    </message>
    <message>
        <source>Update error %1 %2</source>
        <translation>Fehler beim Aktualisieren %1 %2</translation>
    </message>
    <message>
        <source>Intializing %1 on %2...</source>
        <translation>%1 an %2 wird initialisiert...</translation>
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
    <name>DroppedFileImport</name>
    <message>
        <source>Import error</source>
        <translation>Fehler beim Importieren</translation>
    </message>
    <message>
        <source>%1 of %2 dropped files could not be imported. See details for more information.</source>
        <translation>%1 von %2 abgelegten Dateien konnten nicht importiert werden. Weitere Informationen finden Sie in den Details.</translation>
    </message>
</context>
<context>
    <name>FTD2XXIODevice</name>
    <message>
        <source>Unable to open FTDI adapter %1</source>
        <translation>Der FTDI-Adapter %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unable to reset FTDI adapter %1</source>
        <translation>Der FTDI-Adapter %1 kann nicht zurückgesetzt werden</translation>
    </message>
    <message>
        <source>Unable to configure FTDI adapter %1</source>
        <translation>Der FTDI-Adapter %1 kann nicht eingerichtet werden</translation>
    </message>
    <message>
        <source>Unable to read from FTDI adapter %1</source>
        <translation>Vom FTDI-Adapter %1 kann nicht gelesen werden</translation>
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
        <translation>Programmdatenbank ersetzt</translation>
    </message>
    <message>
        <source>The application database could not be opened. It was kept as &quot;%1&quot; and a new one was created; accounts and settings start afresh.</source>
        <translation>Die Programmdatenbank konnte nicht geöffnet werden. Sie wurde als „%1“ aufbewahrt und eine neue angelegt; Konten und Einstellungen beginnen von vorn.</translation>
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
        <translation>Der Benutzer kann nicht hinzugefügt werden.  Bitte versuchen Sie es erneut über die Einstellungsmenüs.</translation>
    </message>
</context>
<context>
    <name>FirstRunWizardSetup</name>
    <message>
        <source>Set-up cancelled</source>
        <translation>Einrichtung abgebrochen</translation>
    </message>
    <message>
        <source>The program needs an account to start. Start it again to set one up.</source>
        <translation>Das Programm braucht zum Starten ein Konto. Starten Sie es erneut, um eines einzurichten.</translation>
    </message>
</context>
<context>
    <name>FitFileHeader</name>
    <message>
        <source>too short for a FIT file header (%1 bytes)</source>
        <translation>zu kurz für den Kopf einer FIT-Datei (%1 Byte)</translation>
    </message>
    <message>
        <source>FIT header size %1 is neither 12 nor 14</source>
        <translation>die Größe %1 des FIT-Dateikopfs ist weder 12 noch 14</translation>
    </message>
    <message>
        <source>the FIT header is cut short</source>
        <translation>der FIT-Dateikopf ist abgeschnitten</translation>
    </message>
    <message>
        <source>no &quot;.FIT&quot; signature</source>
        <translation>keine Signatur „.FIT“</translation>
    </message>
</context>
<context>
    <name>FitMessageDecoder</name>
    <message>
        <source>%1 bytes after file %2 are not a FIT file (%3)</source>
        <translation>%1 Byte nach Datei %2 sind keine FIT-Datei (%3)</translation>
    </message>
    <message>
        <source>the header checksum of file %1 is wrong</source>
        <translation>die Prüfsumme des Dateikopfs von Datei %1 ist falsch</translation>
    </message>
    <message>
        <source>file %1 is cut short: %2 of %3 data bytes</source>
        <translation>Datei %1 ist abgeschnitten: %2 von %3 Datenbytes</translation>
    </message>
    <message>
        <source>file %1 has no checksum</source>
        <translation>Datei %1 hat keine Prüfsumme</translation>
    </message>
    <message>
        <source>the checksum of file %1 is wrong</source>
        <translation>die Prüfsumme von Datei %1 ist falsch</translation>
    </message>
    <message>
        <source>a definition message in file %1 is cut short</source>
        <translation>eine Definitionsnachricht in Datei %1 ist abgeschnitten</translation>
    </message>
    <message>
        <source>a definition message in file %1 names architecture %2</source>
        <translation>eine Definitionsnachricht in Datei %1 nennt die Architektur %2</translation>
    </message>
    <message>
        <source>file %1 uses local message type %2 before defining it</source>
        <translation>Datei %1 verwendet den lokalen Nachrichtentyp %2, bevor sie ihn definiert</translation>
    </message>
    <message>
        <source>a data message in file %1 is cut short</source>
        <translation>eine Datennachricht in Datei %1 ist abgeschnitten</translation>
    </message>
</context>
<context>
    <name>Gzip</name>
    <message>
        <source>cannot decompress: out of memory</source>
        <translation>Entpacken nicht möglich: nicht genügend Speicher</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>Lesen nicht möglich: %1</translation>
    </message>
    <message>
        <source>corrupt compressed data</source>
        <translation>beschädigte komprimierte Daten</translation>
    </message>
    <message>
        <source>decompressed data exceeds %1 bytes</source>
        <translation>die entpackten Daten überschreiten %1 Byte</translation>
    </message>
    <message>
        <source>cannot write the decompressed data: %1</source>
        <translation>die entpackten Daten können nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>truncated compressed data</source>
        <translation>abgeschnittene komprimierte Daten</translation>
    </message>
    <message>
        <source>cannot compress: out of memory</source>
        <translation>Komprimieren nicht möglich: nicht genügend Speicher</translation>
    </message>
    <message>
        <source>cannot write the compressed data: %1</source>
        <translation>die komprimierten Daten können nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot compress</source>
        <translation>Komprimieren nicht möglich</translation>
    </message>
</context>
<context>
    <name>HubMeter</name>
    <message>
        <source>Connecting to Device</source>
        <translation>Verbindung zum Gerät wird hergestellt</translation>
    </message>
    <message>
        <source>%1 samples received</source>
        <translation>%1 Messwerte empfangen</translation>
    </message>
    <message>
        <source>Download Complete</source>
        <translation>Download abgeschlossen</translation>
    </message>
    <message>
        <source>Erasing Ride Data, please wait...</source>
        <translation>Fahrtdaten werden gelöscht, bitte warten...</translation>
    </message>
    <message>
        <source>Unpacking Ride Data</source>
        <translation>Fahrtdaten werden entpackt</translation>
    </message>
    <message>
        <source>Invalid Header</source>
        <translation>Ungültiger Dateikopf</translation>
    </message>
    <message>
        <source>Unsupported Data Format: 0x%1</source>
        <translation>Nicht unterstütztes Datenformat: 0x%1</translation>
    </message>
</context>
<context>
    <name>IOException</name>
    <message>
        <source>the unit did not answer</source>
        <translation>das Gerät hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the port failed</source>
        <translation>der Anschluss ist ausgefallen</translation>
    </message>
    <message>
        <source>the data was damaged</source>
        <translation>die Daten waren beschädigt</translation>
    </message>
</context>
<context>
    <name>Joule::JouleParser</name>
    <message>
        <source>Unpacking Ride Data</source>
        <translation>Fahrtdaten werden entpackt</translation>
    </message>
    <message>
        <source>Parsing Complete</source>
        <translation>Auswertung abgeschlossen</translation>
    </message>
</context>
<context>
    <name>Joule::JoulePlugin</name>
    <message>
        <source>Error: Unable to open the %1 on %2.</source>
        <translation>Fehler: Das Gerät %1 an %2 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error: The download from the %1 failed: %2.</source>
        <translation>Fehler: Das Herunterladen vom Gerät %1 ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>The raw file %1 keeps the rides that arrived.</source>
        <translation>Die Rohdatei %1 enthält die empfangenen Fahrten.</translation>
    </message>
    <message>
        <source>Error: Unable to write %1</source>
        <translation>Fehler: %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The download was cancelled. The raw file %1 keeps the rides that arrived; drop it on the window to import them.</source>
        <translation>Das Herunterladen wurde abgebrochen. Die Rohdatei %1 enthält die empfangenen Fahrten; ziehen Sie sie auf das Fenster, um sie zu importieren.</translation>
    </message>
    <message>
        <source>Error: Unable to read the rides of the %1.</source>
        <translation>Fehler: Die Fahrten des Geräts %1 können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Erase %1 ?</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <source>Error: Erasing the %1 failed: %2.</source>
        <translation>Fehler: Das Löschen des Geräts %1 ist fehlgeschlagen: %2.</translation>
    </message>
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
    <name>Joule::RideAssembler</name>
    <message>
        <source>Lap %1</source>
        <translation>Runde %1</translation>
    </message>
</context>
<context>
    <name>Joule::WorkoutSelectDialog</name>
    <message>
        <source>Erase</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Select rides to erase...</source>
        <translation>Zu löschende Fahrten auswählen...</translation>
    </message>
</context>
<context>
    <name>Joule::WorkoutSelectTableModel</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
</context>
<context>
    <name>JouleDevice</name>
    <message>
        <source>Downloading ride summaries...</source>
        <translation>Fahrtübersichten werden heruntergeladen...</translation>
    </message>
    <message>
        <source>Done downloading ride summaries.</source>
        <translation>Fahrtübersichten heruntergeladen.</translation>
    </message>
    <message>
        <source>Downloading workout %1 of %2.</source>
        <translation>Training %1 von %2 wird heruntergeladen.</translation>
    </message>
    <message>
        <source>Clearing ride %1 of %2.</source>
        <translation>Fahrt %1 von %2 wird gelöscht.</translation>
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
        <translation>Füllfläche</translation>
    </message>
    <message>
        <source>Select:</source>
        <translation>Auswahl:</translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;All&quot;&gt;All&lt;/a&gt;&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;&lt;a href=&quot;All&quot;&gt;Alle&lt;/a&gt;&lt;/qt&gt;</translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;None&quot;&gt;None&lt;/a&gt;&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;&lt;a href=&quot;None&quot;&gt;Keine&lt;/a&gt;&lt;/qt&gt;</translation>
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
        <translation>Gerät &amp;konfigurieren...</translation>
    </message>
    <message>
        <source>Change settings on the device itself.</source>
        <translation>Die Einstellungen direkt auf dem Gerät ändern.</translation>
    </message>
    <message>
        <source>Alt+D</source>
        <translation>Alt+D</translation>
    </message>
    <message>
        <source>Edit Login &amp;Accounts...</source>
        <translation>&amp;Anmeldekonten bearbeiten...</translation>
    </message>
    <message>
        <source>Manage user account information.</source>
        <translation>Die Daten der Benutzerkonten verwalten.</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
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
        <translation>Ctrl+Q</translation>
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
        <translation>Gerät löschen</translation>
    </message>
    <message>
        <source>Refresh Ports</source>
        <translation>Anschlüsse aktualisieren</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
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
        <translation>Ctrl+E</translation>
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
        <translation>Zwei oder mehr ausgewählte Trainings zusammenführen.</translation>
    </message>
</context>
<context>
    <name>PluginLoader</name>
    <message>
        <source>not a plug-in</source>
        <translation>kein Plug-in</translation>
    </message>
    <message>
        <source>Loaded %1</source>
        <translation>%1 geladen</translation>
    </message>
</context>
<context>
    <name>ProgressDlg</name>
    <message>
        <source>Error:</source>
        <comment>marks a progress message as a failure</comment>
        <translation>Fehler:</translation>
    </message>
</context>
<context>
    <name>RideParser</name>
    <message>
        <source>Parsing results...</source>
        <translation>Ergebnisse werden ausgewertet...</translation>
    </message>
</context>
<context>
    <name>SerialPortDevice</name>
    <message>
        <source>The port is already open</source>
        <translation>Der Anschluss ist bereits geöffnet</translation>
    </message>
    <message>
        <source>No such serial port</source>
        <translation>Diese serielle Schnittstelle gibt es nicht</translation>
    </message>
</context>
<context>
    <name>UpdateCheckController</name>
    <message>
        <source>No updates found.</source>
        <translation>Keine Aktualisierungen gefunden.</translation>
    </message>
    <message>
        <source>A new version of %1 is available for download</source>
        <translation>Eine neue Version von %1 steht zum Herunterladen bereit</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Jetzt herunterladen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Skip this Update</source>
        <translation>Diese Aktualisierung überspringen</translation>
    </message>
    <message>
        <source>The update server could not be reached.</source>
        <translation>Der Aktualisierungsserver ist nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>UploadReport</name>
    <message>
        <source>Finished saving %1 of %2 queued workouts.</source>
        <translation>%1 von %2 wartenden Trainings gespeichert.</translation>
    </message>
    <message>
        <source>%1

There were errors while uploading. See details for more information.</source>
        <translation>%1

Beim Hochladen sind Fehler aufgetreten. Weitere Informationen finden Sie in den Details.</translation>
    </message>
    <message>
        <source>The workouts of %1 wait in the queue because the account has no password. To upload them, add its password under Edit Login Accounts.</source>
        <translation>Die Trainings von %1 warten in der Warteschlange, weil das Konto kein Passwort hat. Um sie hochzuladen, tragen Sie sein Passwort unter „Anmeldekonten bearbeiten“ ein.</translation>
    </message>
</context>
<context>
    <name>UserCreds</name>
    <message>
        <source>Enter your %1 username.</source>
        <translation>Geben Sie Ihren Benutzernamen für %1 ein.</translation>
    </message>
    <message>
        <source>Enter your %1 password.</source>
        <translation>Geben Sie Ihr Passwort für %1 ein.</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
</context>
<context>
    <name>UserOptions</name>
    <message>
        <source>Bike</source>
        <translation>Radfahren</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Laufen</translation>
    </message>
    <message>
        <source>Walk</source>
        <translation>Gehen</translation>
    </message>
    <message>
        <source>Swim</source>
        <translation>Schwimmen</translation>
    </message>
    <message>
        <source>Brick</source>
        <translation>Koppeltraining</translation>
    </message>
    <message>
        <source>Cross train</source>
        <translation>Crosstraining</translation>
    </message>
    <message>
        <source>Race</source>
        <translation>Wettkampf</translation>
    </message>
    <message>
        <source>Day Off</source>
        <translation>Ruhetag</translation>
    </message>
    <message>
        <source>Mountain Bike</source>
        <translation>Mountainbike</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Krafttraining</translation>
    </message>
    <message>
        <source>XC Ski</source>
        <translation>Skilanglauf</translation>
    </message>
    <message>
        <source>Rowing</source>
        <translation>Rudern</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Confirm before saving.</source>
        <translation>Vor dem Speichern nachfragen.</translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation>Speichern in:</translation>
    </message>
    <message>
        <source>Default Sport:</source>
        <translation>Standardsportart:</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Web - %1</source>
        <translation>Web - %1</translation>
    </message>
    <message>
        <source>Velantro AXO+ 3.0</source>
        <translation>Velantro AXO+ 3.0</translation>
    </message>
    <message>
        <source>Velantro AXO+ 4.0</source>
        <translation>Velantro AXO+ 4.0</translation>
    </message>
</context>
<context>
    <name>UsersDlg</name>
    <message>
        <source>Manage User Accounts</source>
        <translation>Benutzerkonten verwalten</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add/Create a new user account.</source>
        <translation>Ein neues Benutzerkonto hinzufügen oder anlegen.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove/Delete the selected user account.</source>
        <translation>Das ausgewählte Benutzerkonto entfernen.</translation>
    </message>
    <message>
        <source>Use Secure Sockets (SSL) communication to server</source>
        <translation>Sichere Verbindung (SSL) zum Server verwenden</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>new user</source>
        <translation>neuer Benutzer</translation>
    </message>
    <message>
        <source>Error saving</source>
        <translation>Fehler beim Speichern</translation>
    </message>
    <message>
        <source>Failed to save results.&lt;br&gt;%1</source>
        <translation>Die Ergebnisse konnten nicht gespeichert werden.&lt;br&gt;%1</translation>
    </message>
</context>
<context>
    <name>VlWebService::VlWebService</name>
    <message>
        <source>The service client was called from another thread</source>
        <translation>Der Dienst-Client wurde aus einem anderen Thread aufgerufen</translation>
    </message>
    <message>
        <source>Another call to the service is still running</source>
        <translation>Ein anderer Aufruf des Dienstes läuft noch</translation>
    </message>
    <message>
        <source>Network transport error (%1): %2</source>
        <translation>Netzwerkfehler (%1): %2</translation>
    </message>
    <message>
        <source>No answer from the service within %1 seconds</source>
        <translation>Keine Antwort vom Dienst innerhalb von %1 Sekunden</translation>
    </message>
    <message>
        <source>The service sent an unreadable answer to %1 (%2)</source>
        <translation>Der Dienst hat auf %1 eine unlesbare Antwort gesendet (%2)</translation>
    </message>
    <message>
        <source>The service sent no answer to %1</source>
        <translation>Der Dienst hat auf %1 keine Antwort gesendet</translation>
    </message>
    <message>
        <source>the service at %1 refused the connection</source>
        <translation>der Dienst unter %1 hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>the service at %1 closed the connection before it answered</source>
        <translation>der Dienst unter %1 hat die Verbindung vor seiner Antwort geschlossen</translation>
    </message>
    <message>
        <source>the service&apos;s address %1 could not be found; check the network connection</source>
        <translation>die Adresse %1 des Dienstes wurde nicht gefunden; prüfen Sie die Netzwerkverbindung</translation>
    </message>
    <message>
        <source>the connection to the service at %1 timed out</source>
        <translation>die Verbindung zum Dienst unter %1 hat das Zeitlimit überschritten</translation>
    </message>
    <message>
        <source>no secure connection could be made with the service at %1 (%2)</source>
        <translation>mit dem Dienst unter %1 konnte keine sichere Verbindung hergestellt werden (%2)</translation>
    </message>
    <message>
        <source>the connection to the service at %1 failed (%2)</source>
        <translation>die Verbindung zum Dienst unter %1 ist fehlgeschlagen (%2)</translation>
    </message>
    <message>
        <source>Network transport error: no TLS support could be loaded for HTTPS to %1</source>
        <translation>Netzwerkfehler: Für HTTPS zu %1 konnte keine TLS-Unterstützung geladen werden</translation>
    </message>
    <message>
        <source>no secure connection to the service is possible because the system&apos;s TLS support could not be loaded, and the password is never sent unencrypted. Install the TLS libraries, or turn off &quot;Use Secure Sockets (SSL) communication to server&quot; under Edit Login Accounts if the service allows it</source>
        <translation>keine sichere Verbindung zum Dienst möglich, weil die TLS-Unterstützung des Systems nicht geladen werden konnte, und das Passwort wird nie unverschlüsselt gesendet. Installieren Sie die TLS-Bibliotheken oder schalten Sie „Sichere Verbindung (SSL) zum Server verwenden“ unter „Anmeldekonten bearbeiten“ aus, wenn der Dienst es erlaubt</translation>
    </message>
    <message>
        <source>the service at %1 did not answer within %2 seconds</source>
        <translation>der Dienst unter %1 hat nicht innerhalb von %2 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>the service at %1 sent an answer that could not be read</source>
        <translation>der Dienst unter %1 hat eine Antwort gesendet, die nicht gelesen werden konnte</translation>
    </message>
    <message>
        <source>the service reported a failure without a reason</source>
        <translation>der Dienst hat einen Fehler ohne Begründung gemeldet</translation>
    </message>
    <message>
        <source>the service reported a failure: %1</source>
        <translation>der Dienst hat einen Fehler gemeldet: %1</translation>
    </message>
    <message>
        <source>the service at %1 sent no answer</source>
        <translation>der Dienst unter %1 hat keine Antwort gesendet</translation>
    </message>
</context>
<context>
    <name>WorkoutFileImporter</name>
    <message>
        <source>files without a suffix</source>
        <translation>Dateien ohne Endung</translation>
    </message>
    <message>
        <source>.%1 files</source>
        <translation>.%1-Dateien</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>Lesen nicht möglich: %1</translation>
    </message>
    <message>
        <source>no device named &quot;%1&quot;</source>
        <translation>kein Gerät namens „%1“</translation>
    </message>
    <message>
        <source>%1 does not import %2</source>
        <translation>%1 importiert keine %2</translation>
    </message>
    <message>
        <source>no device imports %1</source>
        <translation>kein Gerät importiert %1</translation>
    </message>
    <message>
        <source>cannot create a temporary folder: %1</source>
        <translation>ein temporärer Ordner kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>refused by every device that imports %1</source>
        <translation>von jedem Gerät abgelehnt, das %1 importiert</translation>
    </message>
    <message>
        <source>refused by %1</source>
        <translation>von %1 abgelehnt</translation>
    </message>
    <message>
        <source>cannot write the decompressed file: %1</source>
        <translation>die entpackte Datei kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>WorkoutMerge</name>
    <message>
        <source>Merged Workout</source>
        <translation>Zusammengeführtes Training</translation>
    </message>
</context>
<context>
    <name>WorkoutSelectDialog</name>
    <message>
        <source>Select rides to download...</source>
        <translation>Herunterzuladende Fahrten auswählen...</translation>
    </message>
    <message>
        <source>Select:</source>
        <translation>Auswahl:</translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;All&quot;&gt;All&lt;/a&gt;&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;&lt;a href=&quot;All&quot;&gt;Alle&lt;/a&gt;&lt;/qt&gt;</translation>
    </message>
    <message>
        <source>&lt;qt&gt;&lt;a href=&quot;None&quot;&gt;None&lt;/a&gt;&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;&lt;a href=&quot;None&quot;&gt;Keine&lt;/a&gt;&lt;/qt&gt;</translation>
    </message>
    <message>
        <source>Miles</source>
        <translation>Meilen</translation>
    </message>
    <message>
        <source>Kilometers</source>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>Checked: the training-load scores and the average, minimum and maximum power, heart rate and speed are read from the Joule GPS. Unchecked: the analysis software calculates them from the samples.</source>
        <translation>Aktiviert: Die Trainingsbelastungswerte sowie Durchschnitts-, Minimal- und Maximalwerte von Leistung, Herzfrequenz und Geschwindigkeit werden vom Joule GPS gelesen. Deaktiviert: Die Analysesoftware berechnet sie aus den Messwerten.</translation>
    </message>
    <message>
        <source>Use summary data from device</source>
        <translation>Zusammenfassung vom Gerät verwenden</translation>
    </message>
</context>
<context>
    <name>WristGps</name>
    <message>
        <source>Browse:</source>
        <translation>Durchsuchen:</translation>
    </message>
    <message>
        <source>Open Files</source>
        <translation>Dateien öffnen</translation>
    </message>
    <message>
        <source>Error: Reading activities off the watch is not available yet; import its .fit files instead.</source>
        <translation>Fehler: Das Auslesen von Aktivitäten von der Uhr ist noch nicht verfügbar; importieren Sie stattdessen ihre .fit-Dateien.</translation>
    </message>
    <message>
        <source>Error: The watch settings are not available yet.</source>
        <translation>Fehler: Die Einstellungen der Uhr sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Error: Erasing the watch is not available yet.</source>
        <translation>Fehler: Das Löschen der Uhr ist noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Error: Updating the watch firmware is not available yet.</source>
        <translation>Fehler: Das Aktualisieren der Firmware der Uhr ist noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>crankfive::CCrankfive</name>
    <message>
        <source>Connecting to device...</source>
        <translation>Verbindung zum Gerät wird hergestellt...</translation>
    </message>
    <message>
        <source>Error: The download was cancelled.</source>
        <translation>Fehler: Das Herunterladen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Parsing results...</source>
        <translation>Ergebnisse werden ausgewertet...</translation>
    </message>
    <message>
        <source>The download ended after %1 of %2 blocks; the unit may still hold rides.</source>
        <translation>Das Herunterladen endete nach %1 von %2 Blöcken; auf dem Gerät können noch Fahrten sein.</translation>
    </message>
    <message>
        <source>SRM Powercontrol V Download Settings</source>
        <translation>SRM Powercontrol V – Einstellungen für das Herunterladen</translation>
    </message>
    <message>
        <source>Combine workouts when time gap is less than: (minutes)</source>
        <translation>Trainings zusammenfassen, wenn die Pause kürzer ist als: (Minuten)</translation>
    </message>
</context>
<context>
    <name>cranksix::CSRMPlugin</name>
    <message>
        <source>SRM</source>
        <translation>SRM</translation>
    </message>
    <message>
        <source>Powercontrol VI</source>
        <translation>Powercontrol VI</translation>
    </message>
    <message>
        <source>Powercontrol 7</source>
        <translation>Powercontrol 7</translation>
    </message>
    <message>
        <source>Saving parsed results...</source>
        <translation>Ausgewertete Ergebnisse werden gespeichert...</translation>
    </message>
    <message>
        <source>SRM Powercontrol Download Settings</source>
        <translation>SRM Powercontrol – Einstellungen für das Herunterladen</translation>
    </message>
    <message>
        <source>Combine workouts when time gap is less than: (minutes)</source>
        <translation>Trainings zusammenfassen, wenn die Pause kürzer ist als: (Minuten)</translation>
    </message>
</context>
<context>
    <name>hubmeter::HubMeterDevice</name>
    <message>
        <source>HubMeter</source>
        <translation>HubMeter</translation>
    </message>
    <message>
        <source>Power Beam</source>
        <translation>Power Beam</translation>
    </message>
    <message>
        <source>Error: The download from %1 failed.</source>
        <translation>Fehler: Das Herunterladen von %1 ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Unable to open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Error: Unable to write %1</source>
        <translation>Fehler: %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Error: The download was cancelled.</source>
        <translation>Fehler: Das Herunterladen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The download was cancelled.</source>
        <translation>Das Herunterladen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>HubMeter Download Settings</source>
        <translation>HubMeter – Einstellungen für das Herunterladen</translation>
    </message>
    <message>
        <source>Combine workouts when time gap is less than: (minutes)</source>
        <translation>Trainings zusammenfassen, wenn die Pause kürzer ist als: (Minuten)</translation>
    </message>
    <message>
        <source>Error: Unable to erase the rides on %1</source>
        <translation>Fehler: Die Fahrten auf %1 können nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Error: The download from %1 failed: %2.</source>
        <translation>Fehler: Das Herunterladen von %1 ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Error: Unable to erase the rides on %1: %2.</source>
        <translation>Fehler: Die Fahrten auf %1 können nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>The unit stopped answering before the download was complete. The rides shown are those that arrived; rides recorded after them may be missing. Place the unit firmly in its cradle and download again.</source>
        <translation>Das Gerät hat vor dem Ende des Herunterladens aufgehört zu antworten. Angezeigt werden die empfangenen Fahrten; später aufgezeichnete Fahrten können fehlen. Setzen Sie das Gerät fest in seine Halterung und laden Sie erneut herunter.</translation>
    </message>
</context>
</TS>
