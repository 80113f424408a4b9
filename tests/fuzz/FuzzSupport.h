#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// Cuts fuzzer input into files: the parts between lines that read "#FILE#".
QList<QByteArray> SplitIntoFiles(const std::uint8_t *data, std::size_t size);

// A folder that lives as long as the fuzzing process; files are rewritten for every input.
QString FuzzFolder();
void WriteFuzzFile(const QString &name, const QByteArray &bytes);
