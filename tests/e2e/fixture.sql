-- The database that the end-to-end run opens; the program adds the tables it lacks.
CREATE TABLE GM_ICW (kita varchar, kitb varchar, totalCM float);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A100', 'B200', 45.5);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A100', 'C3''00', 12);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('B200', 'C300', 7.25);
CREATE TABLE MeAnd23W_Relatives (Id integer primary key autoincrement not null, psid varchar, ehid varchar,
  Name varchar, Sex varchar, MaternalHaplogroup varchar, PaternalHaplogroup varchar, DNAShared varchar,
  SegmentsShared varchar, Notes varchar, FamilyLocations varchar, FamilySurnames varchar);
INSERT INTO MeAnd23W_Relatives (psid, ehid, Name, Sex, MaternalHaplogroup, PaternalHaplogroup, DNAShared,
  SegmentsShared, Notes, FamilyLocations, FamilySurnames)
  VALUES ('P1', 'E1', 'o''brien, mary', 'female', 'H1a', '', '0.01', '3', 'met at reunion, 2019',
          'Cork, Ireland', 'Van Dyke, Smith');
CREATE TABLE FTDNA_Chromo2 (Id integer primary key autoincrement not null, eKit1 varchar, eKit2 varchar,
  chromosome integer, cmfloat float, p1 integer, p2 integer, snpsI integer, created_date varchar, GF_Sync varchar);
INSERT INTO FTDNA_Chromo2 (eKit1, eKit2, chromosome, cmfloat, p1, p2, snpsI) VALUES ('K1', 'K2', 12, 7, 100, 900, 950);
INSERT INTO FTDNA_Chromo2 (eKit1, eKit2, chromosome, cmfloat, p1, p2, snpsI) VALUES ('K1', 'K3', 0, 5.5, 1, 2, 3);
INSERT INTO FTDNA_Chromo2 (eKit1, eKit2, chromosome, cmfloat, p1, p2, snpsI)
  VALUES ('K1', 'K3', 23, 12.34, 5000000000, 6000000000, 1200);
CREATE TABLE VantrelTree (Id integer primary key autoincrement not null, matchID varchar, source varchar);
INSERT INTO VantrelTree (matchID, source) VALUES ('M1', 'FTDNA');
INSERT INTO VantrelTree (matchID, source) VALUES ('X9', 'Ancestry');
CREATE TABLE VantrelIndividual (Id integer primary key autoincrement not null, matchid varchar, surname varchar,
  given varchar, birthdate varchar, deathdate varchar, birthplace varchar, deathplace varchar, personId varchar,
  fatherId varchar, motherId varchar);
INSERT INTO VantrelIndividual (matchid, personId, given, surname, birthdate, deathdate, birthplace, deathplace, fatherId, motherId)
  VALUES ('M1', 'p1', 'John', 'Smith', '12 Mar 1850', 'abt 1900', 'Cork, Ireland', 'Boston', 'p2', 'p3');
INSERT INTO VantrelIndividual (matchid, personId, given, surname, birthdate, fatherId, motherId)
  VALUES ('M1', 'p2', 'James', 'Smith', '1820', '', '');
INSERT INTO VantrelIndividual (matchid, personId, given, surname, birthdate, fatherId, motherId)
  VALUES ('M1', 'p3', 'Mary', 'Byrne', '', 'p6', '');
INSERT INTO VantrelIndividual (matchid, personId, given, surname, birthdate, fatherId, motherId)
  VALUES ('M1', 'p6', 'Patrick', 'Byrne', '1790?', '', '');
CREATE TABLE MH_Match (Id integer primary key autoincrement not null, name varchar, person_url varchar, matchid varchar);
INSERT INTO MH_Match (name, person_url, matchid)
  VALUES ('Ann', 'https://www.myheritage.com/pedigree-tree-12345678901234567-extra', 'MH1');
INSERT INTO MH_Match (name, person_url, matchid) VALUES ('Nobody', '   ', 'MH2');
CREATE TABLE MH_Ancestors (Id integer primary key autoincrement not null, surname varchar, given varchar,
  birthdate varchar, deathdate varchar, birthplace varchar, deathplace varchar, personId varchar,
  fatherId varchar, motherId varchar);
INSERT INTO MH_Ancestors (personId, given, surname, birthdate, birthplace, fatherId, motherId)
  VALUES ('12345678901234567', 'Ann', 'O''Neil', '1901', 'Lyon, "France"', '', 'x2');
INSERT INTO MH_Ancestors (personId, given, surname, fatherId, motherId) VALUES ('x2', 'Rose', 'Dubois', '', '');
CREATE TABLE Ancestry_matchTrees (Id integer primary key autoincrement not null, matchid varchar, surname varchar,
  given varchar, birthdate varchar, deathdate varchar, birthplace varchar, deathplace varchar, relid varchar);
INSERT INTO Ancestry_matchTrees (matchid, given, surname, birthdate, deathdate, birthplace, deathplace, relid)
  VALUES ('A1', '<Private>', '', '', '1 Jan 1950 ', 'Here', NULL, '5');
INSERT INTO Ancestry_matchTrees (matchid, given, surname, birthdate, deathdate, birthplace, deathplace, relid)
  VALUES ('A1', 'Tom', 'Lee', '1900', '1970', 'Leeds, UK', 'York', '2');
