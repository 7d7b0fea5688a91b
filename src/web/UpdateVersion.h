// Versions of the published program as lists of decimal numbers, and which of two is newer.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace UpdateVersion {

// The parts of a version text split at ".", empty parts dropped.
QStringList parts(const QString &version);

// Walks both lists over the length of the shorter one: the first pair of numbers that differ
// decides (new minus base); equal over the common length gives 0. Nothing when a part is not
// a decimal number, so that a damaged version never counts as newer.
std::optional<qlonglong> compare(const QStringList &published, const QStringList &base);

// The version a published one must exceed: the program's own version, or for a silent check the
// higher of the skipped version and the own one (a skipped version older than the installed
// program must not bring the installed one back as an offer).
QStringList baseFor(bool silent, const QString &skipped, const QString &own);

// Whether the published version is newer than the base for this check.
bool isNewer(const QStringList &published, bool silent, const QString &skipped, const QString &own);

} // namespace UpdateVersion
