#pragma once
// The tables, columns and indexes every opened database is given, as data: App runs them in order.

#include <QString>

#include <vector>

namespace Schema {

struct Table {
    const char* name;
    const char* columns; // definitions after the key, joined by ","
    bool key;            // an "Id" primary key comes first
};

// A column that databases made by earlier versions lack; it is added after its table is created.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};

// Created after its table.
struct Index {
    const char* table;
    const char* name;
    const char* column;
};

// The tables the exports read, in the order they are created.
extern const std::vector<Table> kTables;
// In the order they are added.
extern const std::vector<AddedColumn> kAddedColumns;
// In the order they are created.
extern const std::vector<Index> kIndexes;

QString CreateTableStatement(const Table& table);
// "Table (column)", as CREATE INDEX names what it indexes.
QString IndexTarget(const Index& index);

} // namespace Schema
