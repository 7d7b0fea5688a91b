// A plug-in for the tests that declares an interface the program does not know.
#include <QObject>
#include <QtPlugin>

class ForeignInterface
{
public:
    virtual ~ForeignInterface() = default;
};
Q_DECLARE_INTERFACE(ForeignInterface, "com.example.tests/Foreign/1.0")

class ForeignPlugin : public QObject, public ForeignInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.example.tests/Foreign/1.0")
    Q_INTERFACES(ForeignInterface)
};

#include "ForeignPlugin.moc"
