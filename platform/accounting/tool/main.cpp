/*
 * Command-line tool that creates accounting companies and maintains their users and version. main
 * parses the options, matches the command word together with its number of arguments, and hands
 * the work to AccountingCompanySetup. The exit status is 0 for success, 1 for a failure whose
 * reason goes to standard error, and 2 for a call that fits no command.
 */
#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/LedgerStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using accounting::AccountingCompanySetup;

namespace {

// Passwords come on standard input, never on the command line where other users can see them.
QString readPassword()
{
    // The stream reads ahead in blocks, so a second call could miss piped input the first one had
    // already taken; read one password per run. At the end of input the result is a null string.
    QTextStream in(stdin);
    return in.readLine();
}

int done(bool ok, const QString &error)
{
    if (ok)
        return 0;
    QTextStream(stderr) << error << Qt::endl;
    return 1;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tenmora-accounting-admin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates and maintains accounting companies.\n"
        "Commands:\n"
        "  create-sample <company> --user <id>   a company with a small set of codes\n"
        "  create <company> --name <name> --user <id> [--currency <code>]\n"
        "  add-user <company> <id>\n"
        "  set-password <company> <id>\n"
        "  set-version <company> <version>\n"
        "  data-dir                              where companies are kept\n"
        "Passwords are read from standard input."));
    parser.addHelpOption();
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User ID."), QStringLiteral("id"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Company name."), QStringLiteral("name"));
    const QCommandLineOption currency(QStringLiteral("currency"), QStringLiteral("Home currency."),
                                      QStringLiteral("code"), QStringLiteral("CAD"));
    parser.addOptions({user, name, currency});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."));
    // Ends the program itself for --help or an unknown option, so the code below sees only options
    // that parsed.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // value gives an empty string when no command was typed, which falls through to the help. The
    // sizes tested below count the command word too: create with its company makes 2.
    const QString command = args.value(0);
    QString error;

    if (command == QLatin1String("data-dir") && args.size() == 1) {
        QTextStream(stdout) << accounting::LedgerStore::dataDirectory() << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("create-sample") && args.size() == 2 && parser.isSet(user)) {
        const bool ok = AccountingCompanySetup::createSample(args.at(1), parser.value(user), readPassword(), error);
        return done(ok, error);
    }
    AccountingCompanySetup setup;
    if (command == QLatin1String("create") && args.size() == 2 && parser.isSet(user) && parser.isSet(name)) {
        accounting::CompanyInfo info;
        info.companyId = args.at(1);
        info.name = parser.value(name);
        info.currency = parser.value(currency);
        // Read before begin, so waiting for input does not hold a half-made company.
        const QString password = readPassword();
        // Each step runs only if the one before it succeeded, so a company whose first user could
        // not be added is not published.
        return done(setup.begin(info) && setup.addUser(parser.value(user), password) && setup.publish(), setup.error());
    }
    if ((command == QLatin1String("add-user") || command == QLatin1String("set-password")) && args.size() == 3) {
        // Opening comes first, so a wrong company name fails before a password is asked for.
        if (!setup.open(args.at(1)))
            return done(false, setup.error());
        const QString password = readPassword();
        const bool ok = command == QLatin1String("add-user") ? setup.addUser(args.at(2), password)
                                                             : setup.setPassword(args.at(2), password);
        return done(ok, setup.error());
    }
    if (command == QLatin1String("set-version") && args.size() == 3)
        return done(setup.open(args.at(1)) && setup.setArVersion(args.at(2)), setup.error());
    // Reached by an unknown command, a wrong number of arguments or a missing required option;
    // showHelp does not return.
    parser.showHelp(2);
}
