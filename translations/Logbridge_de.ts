<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ActivityDlg</name>
    <message>
        <source>Activities</source>
        <translation>Aktivitäten</translation>
    </message>
</context>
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
    <message>
        <source>Already in the queue</source>
        <translation>Bereits in der Warteschlange</translation>
    </message>
    <message>
        <source>1 ride was already in the queue and was skipped.</source>
        <translation>1 Fahrt war bereits in der Warteschlange und wurde übersprungen.</translation>
    </message>
    <message>
        <source>%1 rides were already in the queue and were skipped.</source>
        <translation>%1 Fahrten waren bereits in der Warteschlange und wurden übersprungen.</translation>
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
    <message>
        <source>it holds no samples to write</source>
        <translation>es enthält keine Messwerte zum Schreiben</translation>
    </message>
    <message>
        <source>no folder is set for Folder saves in Options</source>
        <translation>in den Optionen ist kein Ordner für das Speichern in einen Ordner festgelegt</translation>
    </message>
    <message>
        <source>Error saving workout of %1: %2</source>
        <translation>Fehler beim Speichern des Trainings von %1: %2</translation>
    </message>
</context>
<context>
    <name>CSRMDevice</name>
    <message>
        <source>Beginning download...</source>
        <translation>Download wird gestartet...</translation>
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
        <source>Error: Failed to initialize driver.</source>
        <translation>Fehler: Der Treiber konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>Error: Failed to download SRM data: %1.</source>
        <translation>Fehler: SRM-Daten konnten nicht heruntergeladen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to erase memory on the device: %1.</source>
        <translation>Fehler: Der Speicher des Geräts konnte nicht gelöscht werden: %1.</translation>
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
    <message>
        <source>the answer was damaged</source>
        <translation>die Antwort war beschädigt</translation>
    </message>
    <message>
        <source>the link broke</source>
        <translation>die Verbindung ist abgebrochen</translation>
    </message>
    <message>
        <source>the unit did not answer</source>
        <translation>das Gerät hat nicht geantwortet</translation>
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
    <message>
        <source>already saved</source>
        <translation>bereits gespeichert</translation>
    </message>
    <message>
        <source>This ride was saved or uploaded under this account before.</source>
        <translation>Diese Fahrt wurde unter diesem Konto bereits gespeichert oder hochgeladen.</translation>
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
    <message>
        <source>Folder (FIT / TCX / GPX / CSV)</source>
        <translation>Ordner (FIT / TCX / GPX / CSV)</translation>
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
        <source>format</source>
        <translation>format</translation>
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
    <message>
        <source>Report what stands in the way of each supported unit on this machine, with the remedy; changes nothing.</source>
        <translation>Meldet, was jedem unterstützten Gerät auf diesem Rechner im Weg steht, mit der Abhilfe; ändert nichts.</translation>
    </message>
    <message>
        <source>Output format: json (default), sdx, fit, tcx, gpx or csv.</source>
        <translation>Ausgabeformat: json (Standard), sdx, fit, tcx, gpx oder csv.</translation>
    </message>
    <message>
        <source>Write to &lt;path&gt; (json) or into the folder &lt;path&gt; (the other formats).</source>
        <translation>Nach &lt;path&gt; schreiben (json) oder in den Ordner &lt;path&gt; (die anderen Formate).</translation>
    </message>
    <message>
        <source>--check-devices takes no other option and no FILE</source>
        <translation>--check-devices nimmt keine weitere Option und keine DATEI</translation>
    </message>
    <message>
        <source>unknown format %1 (json, sdx, fit, tcx, gpx or csv)</source>
        <translation>unbekanntes Format %1 (json, sdx, fit, tcx, gpx oder csv)</translation>
    </message>
    <message>
        <source>--format %1 needs --output</source>
        <translation>--format %1 braucht --output</translation>
    </message>
    <message>
        <source>the workout holds no samples to write</source>
        <translation>das Training enthält keine Messwerte zum Schreiben</translation>
    </message>
    <message>
        <source>%1 cannot carry %2</source>
        <translation>%1 kann %2 nicht aufnehmen</translation>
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
        <source>Downloading ride data...</source>
        <translation>Fahrtdaten werden heruntergeladen...</translation>
    </message>
    <message>
        <source>Connecting to device...</source>
        <translation>Verbindung zum Gerät wird hergestellt...</translation>
    </message>
    <message>
        <source>Erasing memory...</source>
        <translation>Speicher wird gelöscht...</translation>
    </message>
    <message>
        <source>Erasing intervals...</source>
        <translation>Intervalle werden gelöscht...</translation>
    </message>
    <message>
        <source>the link broke</source>
        <translation>die Verbindung ist abgebrochen</translation>
    </message>
    <message>
        <source>the unit did not answer</source>
        <translation>das Gerät hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the answer was damaged</source>
        <translation>die Antwort war beschädigt</translation>
    </message>
    <message>
        <source>Error: Failed to read slope: %1.</source>
        <translation>Fehler: Die Steigung konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to read offset: %1.</source>
        <translation>Fehler: Der Offset konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to read wheel circumference: %1.</source>
        <translation>Fehler: Der Radumfang konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to read rider&apos;s initials: %1.</source>
        <translation>Fehler: Die Initialen des Fahrers konnten nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to read ride data: %1.</source>
        <translation>Fehler: Die Fahrtdaten konnten nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to clear memory: %1.</source>
        <translation>Fehler: Der Speicher konnte nicht gelöscht werden: %1.</translation>
    </message>
    <message>
        <source>Error: Failed to clear interval information: %1.</source>
        <translation>Fehler: Die Intervalldaten konnten nicht gelöscht werden: %1.</translation>
    </message>
</context>
<context>
    <name>DeviceCheckDialog</name>
    <message>
        <source>Check Devices</source>
        <translation>Geräte prüfen</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>DeviceDoctor</name>
    <message>
        <source>Remedy: %1</source>
        <translation>Abhilfe: %1</translation>
    </message>
    <message>
        <source>install the udev rule: sudo install -m 644 packaging/udev/%1 /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger, then plug the device in again</source>
        <translation>die udev-Regel installieren: sudo install -m 644 packaging/udev/%1 /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger, dann das Gerät neu anschließen</translation>
    </message>
    <message>
        <source>set &quot;backend=serial&quot; under [ftdi] in %1</source>
        <translation>in %1 unter [ftdi] &quot;backend=serial&quot; setzen</translation>
    </message>
    <message>
        <source>FTDI adapters (%1)</source>
        <translation>FTDI-Adapter (%1)</translation>
    </message>
    <message>
        <source>the D2XX library will be used. %1</source>
        <translation>die D2XX-Bibliothek wird verwendet. %1</translation>
    </message>
    <message>
        <source>the kernel&apos;s serial driver will be used, on %1. %2</source>
        <translation>der serielle Treiber des Kernels wird verwendet, an %1. %2</translation>
    </message>
    <message>
        <source>nothing can serve them. %1</source>
        <translation>nichts kann sie bedienen. %1</translation>
    </message>
    <message>
        <source>connect the cradle or cable; &quot;lsusb -d 0403:&quot; should then list it</source>
        <translation>Halterung oder Kabel anschließen; &quot;lsusb -d 0403:&quot; sollte sie dann auflisten</translation>
    </message>
    <message>
        <source>load the kernel&apos;s driver: sudo modprobe ftdi_sio</source>
        <translation>den Treiber des Kernels laden: sudo modprobe ftdi_sio</translation>
    </message>
    <message>
        <source>FTDI adapter %1:%2%3 on USB %4</source>
        <translation>FTDI-Adapter %1:%2%3 an USB %4</translation>
    </message>
    <message>
        <source> (serial %1)</source>
        <translation> (Seriennummer %1)</translation>
    </message>
    <message>
        <source>no driver holds it</source>
        <translation>kein Treiber belegt ihn</translation>
    </message>
    <message>
        <source>; the D2XX library can open it</source>
        <translation>; die D2XX-Bibliothek kann ihn öffnen</translation>
    </message>
    <message>
        <source>, so it has no serial port</source>
        <translation>, daher hat er keinen seriellen Anschluss</translation>
    </message>
    <message>
        <source>held by ftdi_sio</source>
        <translation>belegt von ftdi_sio</translation>
    </message>
    <message>
        <source>held by ftdi_sio as %1</source>
        <translation>belegt von ftdi_sio als %1</translation>
    </message>
    <message>
        <source>; the D2XX library cannot open it while ftdi_sio holds it</source>
        <translation>; die D2XX-Bibliothek kann ihn nicht öffnen, solange ftdi_sio ihn belegt</translation>
    </message>
    <message>
        <source>use the kernel&apos;s driver: %1; or release the adapter until the next boot: sudo rmmod ftdi_sio</source>
        <translation>den Treiber des Kernels verwenden: %1; oder den Adapter bis zum nächsten Neustart freigeben: sudo rmmod ftdi_sio</translation>
    </message>
    <message>
        <source>; Logbridge uses it</source>
        <translation>; Logbridge verwendet ihn</translation>
    </message>
    <message>
        <source>held by the driver %1, perhaps another program has it open</source>
        <translation>belegt vom Treiber %1, vielleicht hat ein anderes Programm ihn geöffnet</translation>
    </message>
    <message>
        <source>you may not open this adapter&apos;s USB device</source>
        <translation>Sie dürfen das USB-Gerät dieses Adapters nicht öffnen</translation>
    </message>
    <message>
        <source>Serial ports (%1)</source>
        <translation>Serielle Anschlüsse (%1)</translation>
    </message>
    <message>
        <source>no USB serial port (/dev/ttyUSB*, /dev/ttyACM*) is present</source>
        <translation>kein serieller USB-Anschluss (/dev/ttyUSB*, /dev/ttyACM*) ist vorhanden</translation>
    </message>
    <message>
        <source>Serial port %1</source>
        <translation>Serieller Anschluss %1</translation>
    </message>
    <message>
        <source> (driver %1)</source>
        <translation> (Treiber %1)</translation>
    </message>
    <message>
        <source>you may open it%1</source>
        <translation>Sie dürfen ihn öffnen%1</translation>
    </message>
    <message>
        <source>you may not open it%1; it belongs to the group %2</source>
        <translation>Sie dürfen ihn nicht öffnen%1; er gehört der Gruppe %2</translation>
    </message>
    <message>
        <source>join the group: sudo usermod -aG %1 &quot;$USER&quot;, then log out and in again</source>
        <translation>der Gruppe beitreten: sudo usermod -aG %1 &quot;$USER&quot;, dann ab- und wieder anmelden</translation>
    </message>
    <message>
        <source>; or </source>
        <translation>; oder </translation>
    </message>
    <message>
        <source>udev rule %1</source>
        <translation>udev-Regel %1</translation>
    </message>
    <message>
        <source>not installed; without it FTDI adapters and the watch need the dialout group or root</source>
        <translation>nicht installiert; ohne sie brauchen FTDI-Adapter und die Uhr die Gruppe dialout oder root</translation>
    </message>
    <message>
        <source>installed as %1</source>
        <translation>installiert als %1</translation>
    </message>
    <message>
        <source>ModemManager</source>
        <translation>ModemManager</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>läuft nicht</translation>
    </message>
    <message>
        <source>running; the installed udev rule keeps it off FTDI adapters</source>
        <translation>läuft; die installierte udev-Regel hält ihn von FTDI-Adaptern fern</translation>
    </message>
    <message>
        <source>running; it probes new serial ports, which garbles the first bytes the program exchanges with a unit</source>
        <translation>läuft; er prüft neue serielle Anschlüsse, was die ersten Bytes verfälscht, die das Programm mit einem Gerät austauscht</translation>
    </message>
    <message>
        <source>%1 (it tells ModemManager to leave FTDI adapters alone); or stop it: sudo systemctl stop ModemManager</source>
        <translation>%1 (sie weist ModemManager an, FTDI-Adapter in Ruhe zu lassen); oder ihn anhalten: sudo systemctl stop ModemManager</translation>
    </message>
    <message>
        <source>GPS watch (USB HID 0cc2:d703)</source>
        <translation>GPS-Uhr (USB HID 0cc2:d703)</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht angeschlossen</translation>
    </message>
    <message>
        <source>connect the watch with its USB cable</source>
        <translation>die Uhr mit ihrem USB-Kabel anschließen</translation>
    </message>
    <message>
        <source>connected, but it has no hidraw device</source>
        <translation>angeschlossen, aber sie hat kein hidraw-Gerät</translation>
    </message>
    <message>
        <source>load the driver: sudo modprobe hidraw</source>
        <translation>den Treiber laden: sudo modprobe hidraw</translation>
    </message>
    <message>
        <source>connected as %1, and you may open it</source>
        <translation>angeschlossen als %1, und Sie dürfen sie öffnen</translation>
    </message>
    <message>
        <source>connected as %1, but you may not open it</source>
        <translation>angeschlossen als %1, aber Sie dürfen sie nicht öffnen</translation>
    </message>
    <message>
        <source>connected, but %1 is missing</source>
        <translation>angeschlossen, aber %1 fehlt</translation>
    </message>
    <message>
        <source>GPS watch drive</source>
        <translation>Laufwerk der GPS-Uhr</translation>
    </message>
    <message>
        <source>mounted at %1</source>
        <translation>eingehängt unter %1</translation>
    </message>
    <message>
        <source>no mounted drive holds %1</source>
        <translation>kein eingehängtes Laufwerk enthält %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>connect the watch in its drive mode; a desktop mounts it on its own, otherwise find it with &quot;lsblk -o NAME,LABEL,MOUNTPOINT&quot; and mount it: udisksctl mount -b /dev/sdX1</source>
        <translation>die Uhr im Laufwerksmodus anschließen; ein Desktop hängt sie selbst ein, sonst mit &quot;lsblk -o NAME,LABEL,MOUNTPOINT&quot; suchen und einhängen: udisksctl mount -b /dev/sdX1</translation>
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
    <name>DialogImpl</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Tone 1</source>
        <translation>Ton 1</translation>
    </message>
    <message>
        <source>Tone 2</source>
        <translation>Ton 2</translation>
    </message>
    <message>
        <source>Timex Run Trainer 2.0 Settings</source>
        <translation>Timex Run Trainer 2.0 Einstellungen</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Hands Free</source>
        <translation>Freihändig</translation>
    </message>
    <message>
        <source>Interval Timer</source>
        <translation>Intervall-Timer</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>User Info</source>
        <translation>Benutzerdaten</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Erholung</translation>
    </message>
    <message>
        <source>Nutrition</source>
        <translation>Ernährung</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zonen</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Uhr</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>12 Hour</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>24 Hour</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>MM-DD-YY</source>
        <translation>MM-TT-JJ</translation>
    </message>
    <message>
        <source>DD.MM.YY</source>
        <translation>TT.MM.JJ</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>GPS Time</source>
        <translation>GPS-Zeit</translation>
    </message>
    <message>
        <source>Set Date and Time</source>
        <translation>Datum und Uhrzeit einstellen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Auto Split</source>
        <translation>Auto-Runde</translation>
    </message>
    <message>
        <source>Split Distance</source>
        <translation>Rundenstrecke</translation>
    </message>
    <message>
        <source>Split Time</source>
        <translation>Rundenzeit</translation>
    </message>
    <message>
        <source>Auto Stop/Resume</source>
        <translation>Auto-Stopp/Fortsetzen</translation>
    </message>
    <message>
        <source>Speed Threshold</source>
        <translation>Geschwindigkeitsschwelle</translation>
    </message>
    <message>
        <source>Type 1</source>
        <translation>Typ 1</translation>
    </message>
    <message>
        <source>Type 2</source>
        <translation>Typ 2</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Wiederholungen</translation>
    </message>
    <message>
        <source>Vibrate</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Metric</source>
        <translation>Metrisch</translation>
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
        <source>Min/Mi</source>
        <translation>Min/Mi</translation>
    </message>
    <message>
        <source>Min/KM</source>
        <translation>Min/km</translation>
    </message>
    <message>
        <source>MPH</source>
        <translation>mph</translation>
    </message>
    <message>
        <source>KPH</source>
        <translation>km/h</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>S/min</translation>
    </message>
    <message>
        <source>% of Max</source>
        <translation>% vom Maximum</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>Cadence Only</source>
        <translation>Nur Trittfrequenz</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>Heart Rate</source>
        <translation>Herzfrequenz</translation>
    </message>
    <message>
        <source>Foot Pod</source>
        <translation>Laufsensor</translation>
    </message>
    <message>
        <source>Calibration Factor %</source>
        <translation>Kalibrierungsfaktor %</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>Date of Birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Max Heart Rate</source>
        <translation>Maximale Herzfrequenz</translation>
    </message>
    <message>
        <source>Chrono 1</source>
        <translation>Stoppuhr 1</translation>
    </message>
    <message>
        <source>Chrono 2</source>
        <translation>Stoppuhr 2</translation>
    </message>
    <message>
        <source>Chrono 3</source>
        <translation>Stoppuhr 3</translation>
    </message>
    <message>
        <source>Interval Timer 1</source>
        <translation>Intervall-Timer 1</translation>
    </message>
    <message>
        <source>Interval Timer 2</source>
        <translation>Intervall-Timer 2</translation>
    </message>
    <message>
        <source>Interval Timer 3</source>
        <translation>Intervall-Timer 3</translation>
    </message>
    <message>
        <source>30 Seconds</source>
        <translation>30 Sekunden</translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>2 Minutes</source>
        <translation>2 Minuten</translation>
    </message>
    <message>
        <source>Recovery Timer</source>
        <translation>Erholungs-Timer</translation>
    </message>
    <message>
        <source>Drink Alert</source>
        <translation>Trinkalarm</translation>
    </message>
    <message>
        <source>Drink Interval</source>
        <translation>Trinkintervall</translation>
    </message>
    <message>
        <source>Eat Alert</source>
        <translation>Essalarm</translation>
    </message>
    <message>
        <source>Eat Interval</source>
        <translation>Essintervall</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Werktags</translation>
    </message>
    <message>
        <source>Weekend</source>
        <translation>Wochenende</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einmal</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Alarm 1</source>
        <translation>Alarm 1</translation>
    </message>
    <message>
        <source>Alarm 2</source>
        <translation>Alarm 2</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Armed</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Chrono</source>
        <translation>Stoppuhr</translation>
    </message>
    <message>
        <source>Warmup</source>
        <translation>Aufwärmen</translation>
    </message>
    <message>
        <source>Cooldown</source>
        <translation>Abkühlen</translation>
    </message>
    <message>
        <source>Interval Timer %1</source>
        <translation>Intervall-Timer %1</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Button Beep</source>
        <translation>Tastenton</translation>
    </message>
    <message>
        <source>Hourly Chime</source>
        <translation>Stundensignal</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>The settings file was incomplete; the settings it lacked are shown as zero.</source>
        <translation>Die Einstellungsdatei war unvollständig; die fehlenden Einstellungen werden als null angezeigt.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Settings file could not be imported.</source>
        <translation>Die Einstellungsdatei konnte nicht importiert werden.</translation>
    </message>
    <message>
        <source>Settings file could not be exported.</source>
        <translation>Die Einstellungsdatei konnte nicht exportiert werden.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Settings (*.set)</source>
        <translation>Einstellungen (*.set)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Make sure that the device is plugged in and turned on.</source>
        <translation>Stellen Sie sicher, dass das Gerät angeschlossen und eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Pace</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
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
    <name>FitWorkoutWriter</name>
    <message>
        <source>The workout&apos;s start time is outside the range of FIT times.</source>
        <translation>Die Startzeit des Trainings liegt außerhalb des Bereichs der FIT-Zeiten.</translation>
    </message>
</context>
<context>
    <name>FtdiBackend</name>
    <message>
        <source> The setting &quot;ftdi/port&quot; names its port.</source>
        <translation> Die Einstellung &quot;ftdi/port&quot; nennt seinen Anschluss.</translation>
    </message>
    <message>
        <source> No FTDI adapter is connected as a serial port.</source>
        <translation> Kein FTDI-Adapter ist als serieller Anschluss angeschlossen.</translation>
    </message>
    <message>
        <source> It is the FTDI serial port %1 the system lists.</source>
        <translation> Es ist der serielle FTDI-Anschluss %1, den das System auflistet.</translation>
    </message>
    <message>
        <source>The setting &quot;ftdi/backend&quot; asks for the serial driver.</source>
        <translation>Die Einstellung &quot;ftdi/backend&quot; verlangt den seriellen Treiber.</translation>
    </message>
    <message>
        <source>The setting &quot;ftdi/backend&quot; asks for the D2XX library.</source>
        <translation>Die Einstellung &quot;ftdi/backend&quot; verlangt die D2XX-Bibliothek.</translation>
    </message>
    <message>
        <source>The setting &quot;ftdi/backend&quot; asks for the D2XX library, which cannot be loaded.</source>
        <translation>Die Einstellung &quot;ftdi/backend&quot; verlangt die D2XX-Bibliothek, die nicht geladen werden kann.</translation>
    </message>
    <message>
        <source>The D2XX library is installed.</source>
        <translation>Die D2XX-Bibliothek ist installiert.</translation>
    </message>
    <message>
        <source>The D2XX library is not installed; the serial driver serves.</source>
        <translation>Die D2XX-Bibliothek ist nicht installiert; der serielle Treiber übernimmt.</translation>
    </message>
</context>
<context>
    <name>FtdiSerialDevice</name>
    <message>
        <source>Unable to open the FTDI adapter&apos;s serial port %1: %2</source>
        <translation>Der serielle Anschluss %1 des FTDI-Adapters kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>GpxWorkoutWriter</name>
    <message>
        <source>The workout has no positions, which the points of a GPX track need.</source>
        <translation>Das Training hat keine Positionen, die die Punkte eines GPX-Tracks brauchen.</translation>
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
    <message>
        <source>Check Devices...</source>
        <translation>Geräte prüfen...</translation>
    </message>
    <message>
        <source>Show what stands in the way of each supported device on this computer.</source>
        <translation>Zeigt, was jedem unterstützten Gerät auf diesem Computer im Weg steht.</translation>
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
    <name>QObject</name>
    <message>
        <source>A new version of firmware is available for download</source>
        <translation>Eine neue Firmware-Version steht zum Herunterladen bereit</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Jetzt herunterladen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>For more information goto:
 %1
New Version: %2
Current Version: %3
</source>
        <translation>Weitere Informationen unter:
 %1
Neue Version: %2
Aktuelle Version: %3
</translation>
    </message>
</context>
<context>
    <name>QueuePreview</name>
    <message>
        <source>Preview...</source>
        <translation>Vorschau...</translation>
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
    <name>RidePreview</name>
    <message>
        <source>Power</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Heart rate</source>
        <translation>Herzfrequenz</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation>Trittfrequenz</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Höhe</translation>
    </message>
</context>
<context>
    <name>RidePreviewPanel</name>
    <message>
        <source>Ride Preview</source>
        <translation>Fahrtvorschau</translation>
    </message>
    <message>
        <source>Select a ride in the queue to preview it.</source>
        <translation>Wählen Sie eine Fahrt in der Warteschlange, um ihre Vorschau zu sehen.</translation>
    </message>
    <message>
        <source>This workout has no samples to preview.</source>
        <translation>Dieses Training hat keine Messwerte für eine Vorschau.</translation>
    </message>
</context>
<context>
    <name>RidePreviewView</name>
    <message>
        <source>This ride has no power, heart rate, speed, cadence, elevation or positions to show.</source>
        <translation>Diese Fahrt hat keine Leistung, Herzfrequenz, Geschwindigkeit, Trittfrequenz, Höhe oder Positionen zum Anzeigen.</translation>
    </message>
    <message>
        <source>Time (min)</source>
        <translation>Zeit (min)</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Längengrad</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breitengrad</translation>
    </message>
</context>
<context>
    <name>SdxParser</name>
    <message>
        <source>Line %1: too large: more than %2 bytes without markup.</source>
        <translation>Zeile %1: zu groß: mehr als %2 Bytes ohne Markup.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The file ends early, at line %1: it is truncated.</source>
        <translation>Die Datei endet vorzeitig, in Zeile %1: sie ist abgeschnitten.</translation>
    </message>
    <message>
        <source>Not an SDX file: no well-formed XML (line %1, column %2: %3).</source>
        <translation>Keine SDX-Datei: kein wohlgeformtes XML (Zeile %1, Spalte %2: %3).</translation>
    </message>
    <message>
        <source>invalid %1 &quot;%2&quot; in attribute %3 of &lt;%4&gt;.</source>
        <translation>ungültige %1 „%2“ im Attribut %3 von &lt;%4&gt;.</translation>
    </message>
    <message>
        <source>document type declarations are not allowed.</source>
        <translation>Dokumenttyp-Deklarationen sind nicht erlaubt.</translation>
    </message>
    <message>
        <source>the file holds no XML element.</source>
        <translation>die Datei enthält kein XML-Element.</translation>
    </message>
    <message>
        <source>not an SDX file: the root element is &lt;%1&gt;, not &lt;sdx&gt;.</source>
        <translation>keine SDX-Datei: das Wurzelelement ist &lt;%1&gt;, nicht &lt;sdx&gt;.</translation>
    </message>
    <message>
        <source>the SDX file does not give its format version.</source>
        <translation>die SDX-Datei gibt ihre Formatversion nicht an.</translation>
    </message>
    <message>
        <source>unsupported SDX format version &quot;%1&quot;; this program reads version %2.x.</source>
        <translation>nicht unterstützte SDX-Formatversion „%1“; dieses Programm liest Version %2.x.</translation>
    </message>
    <message>
        <source>number</source>
        <translation>Zahl</translation>
    </message>
    <message>
        <source>&lt;%1&gt; lacks the attribute %2.</source>
        <translation>&lt;%1&gt; fehlt das Attribut %2.</translation>
    </message>
    <message>
        <source>time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>&lt;ext&gt; needs exactly one of the attributes text and number.</source>
        <translation>&lt;ext&gt; braucht genau eines der Attribute text und number.</translation>
    </message>
    <message>
        <source>a workout holds more than one &lt;device&gt;.</source>
        <translation>ein Training enthält mehr als ein &lt;device&gt;.</translation>
    </message>
    <message>
        <source>too large: more samples than one file may hold.</source>
        <translation>zu groß: mehr Messwerte, als eine Datei enthalten darf.</translation>
    </message>
    <message>
        <source>invalid channel &quot;%1&quot; in &lt;s&gt;.</source>
        <translation>ungültiger Kanal „%1“ in &lt;s&gt;.</translation>
    </message>
    <message>
        <source>The SDX input is not open for reading.</source>
        <translation>Die SDX-Eingabe ist nicht zum Lesen geöffnet.</translation>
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
    <name>SettingsDisplayOptions</name>
    <message>
        <source>2 Lines</source>
        <translation>2 Zeilen</translation>
    </message>
    <message>
        <source>3 Lines</source>
        <translation>3 Zeilen</translation>
    </message>
    <message>
        <source>Display Lines</source>
        <translation>Anzeigezeilen</translation>
    </message>
    <message>
        <source>Top Line</source>
        <translation>Obere Zeile</translation>
    </message>
    <message>
        <source>Middle Line</source>
        <translation>Mittlere Zeile</translation>
    </message>
    <message>
        <source>Bottom Line</source>
        <translation>Untere Zeile</translation>
    </message>
    <message>
        <source>Split Time</source>
        <translation>Zwischenzeit</translation>
    </message>
    <message>
        <source>Lap Time</source>
        <translation>Rundenzeit</translation>
    </message>
    <message>
        <source>Int Time/Dist</source>
        <translation>Int.-Zeit/Strecke</translation>
    </message>
    <message>
        <source>Prev Lap Time</source>
        <translation>Letzte Rundenzeit</translation>
    </message>
    <message>
        <source>Prev Time/Dist</source>
        <translation>Letzte Zeit/Strecke</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>Gesamtzeit</translation>
    </message>
    <message>
        <source>Lap Number</source>
        <translation>Rundennummer</translation>
    </message>
    <message>
        <source>Interval Number</source>
        <translation>Intervallnummer</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Pace</translation>
    </message>
    <message>
        <source>Avg Pace</source>
        <translation>Ø Pace</translation>
    </message>
    <message>
        <source>Lap Pace</source>
        <translation>Runden-Pace</translation>
    </message>
    <message>
        <source>Int Pace</source>
        <translation>Int.-Pace</translation>
    </message>
    <message>
        <source>Prev Lap Pace</source>
        <translation>Letzte Runden-Pace</translation>
    </message>
    <message>
        <source>Prev Int Pace</source>
        <translation>Letzte Int.-Pace</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Avg Speed</source>
        <translation>Ø Geschwindigkeit</translation>
    </message>
    <message>
        <source>Lap Speed</source>
        <translation>Rundengeschwindigkeit</translation>
    </message>
    <message>
        <source>Int Speed</source>
        <translation>Int.-Geschwindigkeit</translation>
    </message>
    <message>
        <source>Prev Lap Speed</source>
        <translation>Letzte Rundengeschw.</translation>
    </message>
    <message>
        <source>Prev Int Speed</source>
        <translation>Letzte Int.-Geschw.</translation>
    </message>
    <message>
        <source>Heart Rate</source>
        <translation>Herzfrequenz</translation>
    </message>
    <message>
        <source>Avg HR</source>
        <translation>Ø HF</translation>
    </message>
    <message>
        <source>Lap HR</source>
        <translation>Runden-HF</translation>
    </message>
    <message>
        <source>Int HR</source>
        <translation>Int.-HF</translation>
    </message>
    <message>
        <source>Prev Lap HR</source>
        <translation>Letzte Runden-HF</translation>
    </message>
    <message>
        <source>Prev Int HR</source>
        <translation>Letzte Int.-HF</translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation>Trittfrequenz</translation>
    </message>
    <message>
        <source>Avg Cadence</source>
        <translation>Ø Trittfrequenz</translation>
    </message>
    <message>
        <source>Lap Cadence</source>
        <translation>Runden-Trittfrequenz</translation>
    </message>
    <message>
        <source>Int Cadence</source>
        <translation>Int.-Trittfrequenz</translation>
    </message>
    <message>
        <source>Prev Lap Cad</source>
        <translation>Letzte Runden-TF</translation>
    </message>
    <message>
        <source>Prev Int Cadence</source>
        <translation>Letzte Int.-Trittfrequenz</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Lap Distance</source>
        <translation>Rundenstrecke</translation>
    </message>
    <message>
        <source>Int Distance</source>
        <translation>Int.-Strecke</translation>
    </message>
    <message>
        <source>Prev Lap Dist</source>
        <translation>Letzte Rundenstr.</translation>
    </message>
    <message>
        <source>Prev Int Dist</source>
        <translation>Letzte Int.-Strecke</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Total Ascent</source>
        <translation>Gesamtanstieg</translation>
    </message>
    <message>
        <source>Total Descent</source>
        <translation>Gesamtabstieg</translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation>Uhrzeit</translation>
    </message>
</context>
<context>
    <name>SettingsIntervalOptions</name>
    <message>
        <source>Warmup</source>
        <translation>Aufwärmen</translation>
    </message>
    <message>
        <source>Cooldown</source>
        <translation>Abkühlen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Interval %1</source>
        <translation>Intervall %1</translation>
    </message>
</context>
<context>
    <name>SettingsProgressDlg</name>
    <message>
        <source>Intializing...</source>
        <translation>Initialisierung...</translation>
    </message>
</context>
<context>
    <name>SettingsZoneOptions</name>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Active Alert</source>
        <translation>Aktiver Alarm</translation>
    </message>
    <message>
        <source>Heart Rate</source>
        <translation>Herzfrequenz</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Pace</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation>Trittfrequenz</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Alert 1</source>
        <translation>Alarm 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Alarm 2</translation>
    </message>
    <message>
        <source>Vibrate</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Low (BPM)</source>
        <translation>Untergrenze (S/min)</translation>
    </message>
    <message>
        <source>High (BPM)</source>
        <translation>Obergrenze (S/min)</translation>
    </message>
    <message>
        <source>Low (%)</source>
        <translation>Untergrenze (%)</translation>
    </message>
    <message>
        <source>High (%)</source>
        <translation>Obergrenze (%)</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Untergrenze</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Obergrenze</translation>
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
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Export folder:</source>
        <translation>Exportordner:</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Exportformat:</translation>
    </message>
    <message>
        <source>Folder (FIT / TCX / GPX / CSV)</source>
        <translation>Ordner (FIT / TCX / GPX / CSV)</translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation>Exportordner</translation>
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
    <name>WatchLocator</name>
    <message>
        <source>The watch is attached, but its drive is not mounted. Open it in the desktop&apos;s file manager, or mount it with &quot;udisksctl mount -b %1&quot;, then try again.</source>
        <translation>Die Uhr ist angeschlossen, aber ihr Laufwerk ist nicht eingehängt. Öffnen Sie es im Dateimanager des Desktops oder hängen Sie es mit &quot;udisksctl mount -b %1&quot; ein und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>WatchOperations</name>
    <message numerus="yes">
        <source>The watch holds %n activity file(s). Erase them all from the watch? Activities that were not opened before are lost.</source>
        <translation>
            <numerusform>Die Uhr enthält %n Aktivitätsdatei. Alle von der Uhr löschen? Aktivitäten, die zuvor nicht geöffnet wurden, gehen verloren.</numerusform>
            <numerusform>Die Uhr enthält %n Aktivitätsdateien. Alle von der Uhr löschen? Aktivitäten, die zuvor nicht geöffnet wurden, gehen verloren.</numerusform>
        </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>These activities could not be read: %1</source>
        <translation>Diese Aktivitäten konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>For this operation only one watch can be plugged in at a time</source>
        <translation>Für diesen Vorgang darf nur eine Uhr gleichzeitig angeschlossen sein</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Error: Erase cancelled; nothing was removed from the watch.</source>
        <translation>Fehler: Löschen abgebrochen; nichts wurde von der Uhr entfernt.</translation>
    </message>
    <message>
        <source>The watch did not tell its firmware version. Make sure that the device is plugged in and turned on.</source>
        <translation>Die Uhr hat ihre Firmware-Version nicht mitgeteilt. Stellen Sie sicher, dass das Gerät angeschlossen und eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Watch firmware is incompatible with this version of Logbridge. Update watch firmware to access settings.</source>
        <translation>Die Firmware der Uhr ist nicht mit dieser Version von Logbridge kompatibel. Aktualisieren Sie die Firmware der Uhr, um auf die Einstellungen zuzugreifen.</translation>
    </message>
    <message>
        <source>Make sure that the device is plugged in and turned on.</source>
        <translation>Stellen Sie sicher, dass das Gerät angeschlossen und eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Failed to Save Settings</source>
        <translation>Einstellungen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>For this operation only one watch can be plugged in at a time.</source>
        <translation>Für diesen Vorgang darf nur eine Uhr gleichzeitig angeschlossen sein.</translation>
    </message>
    <message>
        <source>Using Port %1</source>
        <translation>Verwende Anschluss %1</translation>
    </message>
    <message>
        <source>Error: The watch did not tell its firmware version.</source>
        <translation>Fehler: Die Uhr hat ihre Firmware-Version nicht mitgeteilt.</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>There is not enough free disk space to update the watch.
Please erase workouts and try again.</source>
        <translation>Es ist nicht genug freier Speicherplatz vorhanden, um die Uhr zu aktualisieren.
Bitte löschen Sie Trainings und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Click here for information on updating firmware... &lt;/a&gt;.</source>
        <translation>&lt;br/&gt;&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Klicken Sie hier für Informationen zur Firmware-Aktualisierung... &lt;/a&gt;.</translation>
    </message>
    <message>
        <source>&lt;p&gt;Select the firmware file that was previously downloaded.%1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Wählen Sie die zuvor heruntergeladene Firmware-Datei.%1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Firmware (*.bin)</source>
        <translation>Firmware (*.bin)</translation>
    </message>
    <message>
        <source>Invalid firmware file selected. Firmware version must be 26 or higher.</source>
        <translation>Ungültige Firmware-Datei ausgewählt. Die Firmware-Version muss 26 oder höher sein.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The watch will be updated now.&lt;br/&gt;&lt;br/&gt;Do not unplug the watch while the new firmware is loaded.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Die Uhr wird jetzt aktualisiert.&lt;br/&gt;&lt;br/&gt;Trennen Sie die Uhr nicht, während die neue Firmware geladen wird.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Firmware download complete. Please keep watch plugged in until the watch has finished updating.&lt;br/&gt;&lt;br/&gt;When the watch is finished updating, disconnect and reconnect the watch from the PC. Set the date and time before using the watch.</source>
        <translation>Firmware-Download abgeschlossen. Bitte lassen Sie die Uhr angeschlossen, bis sie die Aktualisierung beendet hat.&lt;br/&gt;&lt;br/&gt;Wenn die Uhr die Aktualisierung beendet hat, trennen Sie sie vom PC und schließen Sie sie wieder an. Stellen Sie Datum und Uhrzeit ein, bevor Sie die Uhr verwenden.</translation>
    </message>
    <message>
        <source>Error: The firmware update failed.</source>
        <translation>Fehler: Die Firmware-Aktualisierung ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>WorkoutExportWriter</name>
    <message>
        <source>The workout has no start time, which a %1 file needs.</source>
        <translation>Das Training hat keine Startzeit, die eine %1-Datei braucht.</translation>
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
    <message>
        <source>too large: %1 decompresses to more than %2 bytes</source>
        <translation>zu groß: %1 entpackt auf mehr als %2 Bytes</translation>
    </message>
    <message>
        <source>too large: %1 holds more than %2 samples</source>
        <translation>zu groß: %1 enthält mehr als %2 Messwerte</translation>
    </message>
</context>
<context>
    <name>WorkoutFolderExport</name>
    <message>
        <source>unknown format %1</source>
        <translation>unbekanntes Format %1</translation>
    </message>
    <message>
        <source>cannot create a file in %1</source>
        <translation>in %1 kann keine Datei angelegt werden</translation>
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
</context>
<context>
    <name>WristGpsDevice</name>
    <message>
        <source>Error: The watch&apos;s drive did not appear.</source>
        <translation>Fehler: Das Laufwerk der Uhr ist nicht erschienen.</translation>
    </message>
    <message>
        <source>Error: The changes could not be saved on the watch&apos;s drive.</source>
        <translation>Fehler: Die Änderungen konnten nicht auf dem Laufwerk der Uhr gespeichert werden.</translation>
    </message>
    <message>
        <source>Contacting watch...</source>
        <translation>Verbindung zur Uhr wird hergestellt...</translation>
    </message>
    <message>
        <source>Error: The watch is not attached.</source>
        <translation>Fehler: Die Uhr ist nicht angeschlossen.</translation>
    </message>
    <message>
        <source>Error: The watch did not switch to its drive.</source>
        <translation>Fehler: Die Uhr hat nicht auf ihr Laufwerk umgeschaltet.</translation>
    </message>
    <message>
        <source>Erasing Workouts...</source>
        <translation>Trainings werden gelöscht...</translation>
    </message>
    <message>
        <source>Error: Not every activity could be removed from the watch.</source>
        <translation>Fehler: Nicht jede Aktivität konnte von der Uhr entfernt werden.</translation>
    </message>
    <message>
        <source>Error: The watch&apos;s drive has no settings folder.</source>
        <translation>Fehler: Das Laufwerk der Uhr hat keinen Einstellungsordner.</translation>
    </message>
    <message>
        <source>Error: The settings could not be written to the watch.</source>
        <translation>Fehler: Die Einstellungen konnten nicht auf die Uhr geschrieben werden.</translation>
    </message>
    <message>
        <source>Saving Settings...</source>
        <translation>Einstellungen werden gespeichert...</translation>
    </message>
    <message>
        <source>Updating Firmware...</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message>
        <source>Error: The firmware could not be copied to the watch; it was not installed.</source>
        <translation>Fehler: Die Firmware konnte nicht auf die Uhr kopiert werden; sie wurde nicht installiert.</translation>
    </message>
    <message>
        <source>Error: The watch&apos;s settings could not be read.</source>
        <translation>Fehler: Die Einstellungen der Uhr konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Error: The folder FIRMWARE could not be made on the watch&apos;s drive.</source>
        <translation>Fehler: Der Ordner FIRMWARE konnte auf dem Laufwerk der Uhr nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Error: There is not enough free disk space to update the watch. Please erase workouts and try again.</source>
        <translation>Fehler: Es ist nicht genug freier Speicherplatz vorhanden, um die Uhr zu aktualisieren. Bitte löschen Sie Trainings und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error: The firmware was copied to the watch but not installed. Unplug the watch, plug it in again and run the update again.</source>
        <translation>Fehler: Die Firmware wurde auf die Uhr kopiert, aber nicht installiert. Trennen Sie die Uhr, schließen Sie sie wieder an und starten Sie die Aktualisierung erneut.</translation>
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
    <message>
        <source>Error: The port %1 is not available.</source>
        <translation>Fehler: Der Anschluss %1 ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Error: The download broke off before any ride data arrived.</source>
        <translation>Fehler: Das Herunterladen brach ab, bevor Fahrtdaten ankamen.</translation>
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
