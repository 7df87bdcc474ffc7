#pragma once

#include <QByteArray>
#include <QString>

namespace servora {

// How the bytes of a configuration file are written. The venue suite writes GBK; a file
// edited on a Linux desktop often comes back as UTF-8, whose Chinese keys GBK reading would
// silently lose (UTF-8 Chinese of even length is valid GBK too, only other characters).
enum class ConfigEncoding {
    Gbk,     // plain ASCII, or text that only GBK reads
    Utf8,    // valid UTF-8 with characters beyond ASCII
    NotGbk,  // neither: binary, or another code page
};

ConfigEncoding DetectConfigEncoding(const QByteArray& bytes);

// What the station and doctor both say about a configuration file, in the same words.
struct ConfigFileCheck {
    bool readable = false;
    ConfigEncoding encoding = ConfigEncoding::Gbk;
    // "cannot read FILE", "FILE is not GBK text", "FILE is saved as UTF-8: convert with
    // iconv -f UTF-8 -t GBK"; empty for a readable GBK file.
    QString problem;
    // Why the file cannot be read (the system's words), for a fuller report.
    QString readError;
};

// Reads and judges `file`; a file that is not there is as unreadable as one without rights.
ConfigFileCheck CheckConfigFile(const QString& file);

// The command that converts `file` to GBK in place.
QString ConvertToGbkCommand(const QString& file);

}  // namespace servora
