// HID access through the hidapi library (hidraw back end).
#include "HidApiBackend.h"

#include <QFile>

#include <hidapi/hidapi.h>

namespace {
// Owns one hidapi device handle, and destroying the connection closes it.
class HidApiConnection : public IHidConnection
{
public:
    explicit HidApiConnection(hid_device *device)
        : m_device(device)
    {
    }
    ~HidApiConnection() override { hid_close(m_device); }

    int write(const QByteArray &report) override
    {
        // hid_write's result, the bytes written or -1, is passed through unchanged.
        return hid_write(m_device, reinterpret_cast<const unsigned char *>(report.constData()),
                         size_t(report.size()));
    }

    QByteArray read(int size, int timeoutMs) override
    {
        QByteArray report(size, '\0');
        // hid_read_timeout returns the byte count, 0 on timeout or -1 on error. Clamping to zero
        // turns both timeout and error into an empty report, which is what IHidConnection::read
        // promises.
        const int count = hid_read_timeout(
            m_device, reinterpret_cast<unsigned char *>(report.data()), size_t(size), timeoutMs);
        report.truncate(qMax(count, 0));
        return report;
    }

private:
    hid_device *m_device;
};

// hid_init runs once, on first use, through a function-local static. A failure is kept, so every
// later enumerate returns an empty list and every open returns null.
bool initialised()
{
    static const bool ready = hid_init() == 0;
    return ready;
}
} // namespace

QList<HidPortInfo> HidApiBackend::enumerate(int vendor, int product)
{
    QList<HidPortInfo> found;
    if (!initialised())
        return found;
    hid_device_info *devices = hid_enumerate(ushort(vendor), ushort(product));
    for (hid_device_info *device = devices; device; device = device->next) {
        HidPortInfo info;
        info.physName = QString::fromLocal8Bit(device->path);
        info.vendorID = device->vendor_id;
        info.productID = device->product_id;
        found.append(info);
    }
    // The hidapi list is freed only after its entries are copied, so HidPortInfo holds no pointers
    // into it. Only physName and the two ids are filled.
    hid_free_enumeration(devices);
    return found;
}

std::unique_ptr<IHidConnection> HidApiBackend::open(const QString &path)
{
    if (!initialised())
        return nullptr;
    // The path goes back to bytes with QFile::encodeName, and a failed open gives null rather than
    // a connection.
    hid_device *device = hid_open_path(QFile::encodeName(path).constData());
    if (!device)
        return nullptr;
    return std::make_unique<HidApiConnection>(device);
}
