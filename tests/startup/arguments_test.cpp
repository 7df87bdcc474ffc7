/*
 * Tests the station's command-line parsing and the reading of a ticket folder from a printer
 * setting. ParseStationArguments reports failure through ok() and an error text. The cases check
 * both option spellings, the defaults, refusals that name the bad token, and TicketFolderOf's
 * handling of folder targets.
 */
#include <gtest/gtest.h>

#include "startup/arguments.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {
// Puts a program name in front of the options, so each case lists only what follows it.
StationArguments parse(const QStringList& args) { return ParseStationArguments(QStringList{u"servora"_s} + args); }
}  // namespace

TEST(StationArguments, ReadsEveryOptionInBothSpellings) {
    const StationArguments a = parse({u"--database"_s, u"sqlite:/var/venue.db"_s, u"--print-point"_s,
                                      u"01"_s, u"--ticket-dir"_s, u"/tmp/t"_s, u"--quit-after"_s, u"30"_s,
                                      u"--screenshot-every"_s, u"5"_s, u"--config"_s,
                                      u"/etc/servora/bar.ini"_s, u"--password-file"_s,
                                      u"/home/bar/.config/servora/station-01.env"_s});
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    EXPECT_EQ(a.database, u"/var/venue.db"_s);
    EXPECT_EQ(a.printPoint, u"01"_s);
    EXPECT_EQ(a.ticketDir, u"/tmp/t"_s);
    EXPECT_EQ(a.quitAfterSeconds, 30);
    EXPECT_EQ(a.screenshotEverySeconds, 5);
    EXPECT_EQ(a.configFile, u"/etc/servora/bar.ini"_s);
    EXPECT_EQ(a.passwordFile, u"/home/bar/.config/servora/station-01.env"_s);

    // The --name=value spelling; the sqlite: prefix is stripped, and a relative path is kept as
    // given.
    const StationArguments b = parse({u"--database=sqlite:rel/v.db"_s, u"--quit-after=5"_s});
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.database, u"rel/v.db"_s);
    EXPECT_EQ(b.quitAfterSeconds, 5);
    EXPECT_TRUE(b.printPoint.isEmpty());

    // With no options every option is left unset: empty texts and a quit-after of 0.
    const StationArguments none = parse({});
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.database.isEmpty());
    EXPECT_EQ(none.quitAfterSeconds, 0);
}

TEST(StationArguments, RefusesBadCommandLines) {
    const struct {
        QStringList args;
        const char16_t* mentions;
    } cases[] = {
        {{u"--verbose"_s}, u"--verbose"},
        {{u"venue.db"_s}, u"venue.db"},
        {{u"--database"_s}, u"--database"},
        {{u"--print-point"_s, u"--ticket-dir"_s, u"/tmp"_s}, u"--print-point"},
        {{u"--database"_s, u"/var/venue.db"_s}, u"/var/venue.db"},
        {{u"--database"_s, u"odbc:venue"_s}, u"odbc:venue"},
        {{u"--database"_s, u"sqlite:"_s}, u"sqlite:"},
        {{u"--database="_s}, u"--database"},
        {{u"--quit-after"_s, u"ten"_s}, u"ten"},
        {{u"--quit-after"_s, u"0"_s}, u"--quit-after"},
        {{u"--quit-after"_s, u"-3"_s}, u"--quit-after"},
        {{u"--screenshot-every"_s, u"0"_s}, u"--screenshot-every"},
        {{u"--print-point"_s, u"01"_s, u"--print-point"_s, u"02"_s}, u"--print-point"},
        {{u"--password-file"_s}, u"--password-file"},
    };
    // Each case must fail and its error must quote the token at fault. The cases cover an unknown
    // option or bare word, an option missing its value (including one followed by another option),
    // a database without the sqlite: scheme or without a path, a non-numeric, zero or negative
    // period, and a repeated option.
    for (const auto& c : cases) {
        const StationArguments a = parse(c.args);
        EXPECT_FALSE(a.ok()) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(a.error.contains(QString::fromUtf16(c.mentions)))
            << a.error.toStdString() << " for " << c.args.join(u' ').toStdString();
    }
}

TEST(StationArguments, TicketFolderComesFromAFolderPrinterSettingOnly) {
    const struct {
        const char16_t* target;
        const char16_t* folder;
    } cases[] = {
        {u"folder:/srv/tickets", u"/srv/tickets"},
        {u"folder:/srv/tickets:pdf", u"/srv/tickets"},
        {u"FOLDER:rel/t:both", u"rel/t"},
        {u" folder:/srv/t:png ", u"/srv/t"},
        {u"folder:/srv/a:b", u"/srv/a:b"},  // not a format: part of the path
        {u"cups", u""},
        {u"cups:Bar", u""},
        {u"escpos:tcp:127.0.0.1:9100", u""},
        {u"", u""},
    };
    // Only a folder: target, in any case and with spaces trimmed, yields a folder. A trailing
    // :pdf, :png or :both is dropped, any other suffix stays in the path, and every other target
    // gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(TicketFolderOf(QString::fromUtf16(c.target)), QString::fromUtf16(c.folder))
            << QString::fromUtf16(c.target).toStdString();
}
