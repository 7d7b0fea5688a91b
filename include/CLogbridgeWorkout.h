// The record in which a workout crosses from a device plug-in to the main program.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QString>

#include <memory>

class CSdxWorkout;

class CLogbridgeWorkout
{
public:
    explicit CLogbridgeWorkout(bool readOnly)
        : m_readOnly(readOnly)
    {
    }
    virtual ~CLogbridgeWorkout() = default;

    CLogbridgeWorkout(const CLogbridgeWorkout &) = delete;
    CLogbridgeWorkout &operator=(const CLogbridgeWorkout &) = delete;

    virtual void setSportType(QString sport) { m_sportType = sport; }
    virtual QString sportType() const { return m_sportType; }
    virtual void setTime(QDateTime time) { m_time = time; }
    virtual QDateTime time() const { return m_time; }
    virtual void setComment(QString comment) { m_comment = comment; }
    virtual QString comment() const { return m_comment; }
    virtual double duration() const { return m_duration; }
    virtual QString device() const { return QStringLiteral(""); }
    virtual void setAthleteName(QString name) { m_athleteName = name; }
    virtual QString getAthleteName() const { return m_athleteName; }
    virtual bool isReadOnly() const { return m_readOnly; }
    virtual void setSaveDestination(int destination) { m_saveDestination = destination; }
    virtual int saveDestination() const { return m_saveDestination; }
    // Writes the workout as a new file into folder and returns its full path in path.
    virtual bool queueWorkout(QDir folder, QString &path, QString version) = 0;
    virtual QString channelMask() const { return QStringLiteral(""); }
    virtual void setExtraText(QString) {}

protected:
    QString m_athleteName;
    QDateTime m_time;
    QString m_sportType;
    double m_duration = -1.0;
    QString m_comment;
    bool m_readOnly;
    int m_saveDestination = 0;
};

// A workout backed by a document of the framework library, which it owns.
class CLogbridgeSdxWorkout : public CLogbridgeWorkout
{
public:
    explicit CLogbridgeSdxWorkout(bool readOnly);
    CLogbridgeSdxWorkout(bool readOnly, CSdxWorkout *workout);
    ~CLogbridgeSdxWorkout() override;

    // Takes ownership of the document, deleting any document attached before.
    void setWorkout(CSdxWorkout *workout);
    CSdxWorkout *workout() const { return m_workout.get(); }
    // Gives the document up to the caller.
    CSdxWorkout *takeWorkout() { return m_workout.release(); }

    void setSportType(QString sport) override;
    QString sportType() const override;
    void setTime(QDateTime time) override;
    QDateTime time() const override;
    void setComment(QString comment) override;
    QString comment() const override;
    double duration() const override;
    QString device() const override;
    void setAthleteName(QString name) override;
    QString getAthleteName() const override;
    bool queueWorkout(QDir folder, QString &path, QString version) override;
    QString channelMask() const override;
    void setExtraText(QString text) override;

private:
    std::unique_ptr<CSdxWorkout> m_workout;
};
