// Loads the Qt plug-ins of one folder and keeps their root objects for the life of the process.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class PluginLoader : public QObject
{
    Q_OBJECT

public:
    struct Failure
    {
        QString path;
        QString reason;
    };

    static PluginLoader *instance();

    void setPluginFolder(const QString &folder) { m_folder = folder; }
    QString pluginFolder() const { return m_folder; }

    // Loads every plug-in library of the folder in file-name order; failures are kept, not fatal.
    // With interface ids given, only plug-ins declaring one of them are loaded.
    void loadAllPlugins(const QStringList &interfaceIds = QStringList());
    // The plug-in's root object, or null when the file is no plug-in or does not load. A file
    // loaded before gives the same object again.
    QObject *loadPlugin(const QString &path);
    // The interface id a plug-in file declares, read without loading it; empty for other files.
    static QString interfaceId(const QString &path);

    // Root objects of the loaded plug-ins, in load order.
    QList<QObject *> plugins() const;
    // The loaded root objects followed by Qt's static plug-in instances.
    QList<QObject *> allInstances() const;
    QList<Failure> failures() const { return m_failures; }

signals:
    void pluginLoaded(const QString &message);

private:
    explicit PluginLoader(QObject *parent = nullptr);

    struct Loaded
    {
        QString path;
        QObject *root;
    };

    QString m_folder;
    QList<Loaded> m_loaded;
    QList<Failure> m_failures;
};
