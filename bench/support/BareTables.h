#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// A bench's bare leg writes what the program writes into tables of the same shape that carry
// none of the program's triggers, so that the ratio to it shows what the triggers and the
// copies they keep cost.
namespace bare {

// "Bare<table>": the columns, defaults, keys, foreign keys and indexes of the table, without its
// triggers; made again empty when it exists. A foreign key to a table whose copy is made
// already refers to that copy: make the referred tables first.
bool makeTable(QSqlDatabase &db, bool sqlite, const QString &table, QString *why);
QString tableName(const QString &table);

// Stores the rows `block` at a time, one statement a block, as the program's writers of many
// rows do; each row's values in the order of the columns.
bool insertInBlocks(QSqlDatabase &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                    int block, QString *why);
// A statement prepared on db once and kept for the next round, as the program's connection
// keeps the statements it ran; null, with why, when it does not prepare.
QSqlQuery *keptStatement(QSqlDatabase &db, const QString &sql, QString *why);
// Lets go of the statements kept for db; before db is closed.
void forgetStatements(const QSqlDatabase &db);

}
