// Writing and reading whole files in tests.
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Writes bytes to path, replacing what was there and creating the missing folders on the way;
// false when the file could not be written whole.
bool writeFile(const QString &path, const QByteArray &bytes);

// The bytes of the file at path; empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace testsupport
