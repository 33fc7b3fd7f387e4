#pragma once
// Tree tables with the columns the tree exports read, for the walk and export tests.

#include "support/FixtureDb.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace TreeFixture {

// A person row; the death date and the places not given here are stored empty.
struct Person {
    QVariant id; // null: the next row id
    QString personId, given, surname, fatherId, motherId;
    QString birthdate = QString(), birthplace = QString();
};

inline const QString kPersonColumns =
    "treeid integer, matchid varchar, surname varchar, given varchar, birthdate varchar, "
    "deathdate varchar, birthplace varchar, deathplace varchar, relid varchar, personId varchar, fatherId "
    "varchar, "
    "motherId varchar";

inline void CreateTreeTables(FixtureDb& db) {
    db.Exec("CREATE TABLE VantrelIndividual (Id integer primary key, " + kPersonColumns + ")");
    db.Exec("CREATE TABLE MH_Ancestors (Id integer primary key, " + kPersonColumns + ")");
}

// Inserts persons of one match into a tree table (a null id takes the next row id).
inline void InsertPersons(FixtureDb& db, const QString& table, const QString& matchId,
                          const std::vector<Person>& persons) {
    std::vector<std::vector<QVariant>> rows;
    for (const Person& p : persons)
        rows.push_back({p.id, matchId, p.personId, p.given, p.surname, p.fatherId, p.motherId, p.birthdate,
                        "", p.birthplace, ""});
    db.Insert(table,
              {"Id", "matchid", "personId", "given", "surname", "fatherId", "motherId", "birthdate",
               "deathdate", "birthplace", "deathplace"},
              rows);
}

} // namespace TreeFixture
