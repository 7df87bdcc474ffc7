#pragma once

#include <QString>
#include <QTemporaryDir>

namespace servora {

// The alarm tone as a file for a player that takes only a file: written into a folder of
// its own, made fresh with a random name and readable by this user alone, and created
// new (never opened through a name someone else placed there). The folder goes with the
// object.
class PrivateToneFile {
public:
    // `parent`: where the private folder is made (the user's runtime folder, else the
    // temporary folder).
    explicit PrivateToneFile(const QString& parent);
    bool ok() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    // Why the tone could not be written, in plain words; empty when it was.
    QString error() const { return error_; }

    // The user's runtime folder ($XDG_RUNTIME_DIR) when there is one, else the temporary
    // folder.
    static QString defaultParent();

private:
    QTemporaryDir dir_;
    QString path_;
    QString error_;
};

}  // namespace servora
