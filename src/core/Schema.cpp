/*
 * Keeps the database layout as three constant lists of Latin-1 C strings and builds SQL text from
 * single entries. Each table entry gives a name, its column definitions and whether an Id key goes
 * first. CreateTableStatement turns one table entry into a CREATE TABLE statement, and IndexTarget
 * gives the part of CREATE INDEX that names the table and column. Because the table statement uses
 * "if not exists", editing a column list here changes only databases made from now on, which is
 * why kAddedColumns exists.
 */
#include "core/Schema.h"

namespace Schema {

// Entries are name, definitions, key flag; the definitions are joined by bare commas with no
// leading or trailing comma, since the Id prefix already ends in one. Long lists are split over
// adjacent literals that the compiler joins, so each break must keep its space or comma, as in
// "ThirdParty " followed by "varchar,". GM_ICW is the one table without the Id key.
const std::vector<Table> kTables = {
    {"MeAnd23W_ICW", "id1 varchar,id2 varchar,totalCM float,percent_shared float,GF_Sync varchar", true},
    {"GM_Match",
     "kita varchar,kitb varchar,largest float,x_largest float,x_shared float,shared float,gen "
     "float,matchdate bigint",
     true},
    {"GM_Kit",
     "kit_num varchar,name varchar,sex varchar,WTId integer,WTNameID varchar,email varchar,id_ged varchar,"
     "mtHaplo varchar,YHaplo varchar,familyID integer,gedID integer,k2 integer,kittype integer,Source "
     "varchar",
     true},
    {"GM_ICW", "kita varchar,kitb varchar,totalCM float", false},
    {"GM_Segment",
     "kita varchar,kitb varchar,chromosome integer,cm float,p1 integer,p2 integer,snps integer,created_date "
     "varchar",
     true},
    {"MeAnd23W_FIANew",
     "loginUsername varchar,Chromosome varchar,StartPoint varchar,EndPoint varchar,GeneticDistance varchar,"
     "SNPs varchar,Full integer,ShareID1 varchar,ShareID varchar,created_date varchar,sync varchar",
     true},
    {"MH_ICW",
     "id1 varchar,id2 varchar,totalCM float,percent_shared float,num_segments integer,triTotalCM float,"
     "triSegments integer,GF_Sync varchar",
     true},
    {"MH_Ancestors",
     "TreeId integer,matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,"
     "birthplace varchar,deathplace varchar,relid varchar,personId varchar,fatherId varchar,motherId varchar,"
     "gender varchar,dnaLink varchar",
     true},
    {"VantrelTree",
     "name varchar,treeid varchar,treeurl varchar,basePersonId varchar,CreateDate bigint,UpdateDate bigint,"
     "matchID varchar,source varchar",
     true},
    {"VantrelIndividual",
     "treeid integer,matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,"
     "birthplace varchar,deathplace varchar,sex varchar,relid varchar,personId varchar,fatherId varchar,"
     "motherId varchar,spouseId varchar,source varchar,created_date varchar,birthdt1 bigint,birthdt2 bigint,"
     "deathdt1 bigint,deathdt2 bigint",
     true},
    {"FTDNA_ICW2",
     "eKitKit varchar,eKitMatch1 varchar,eKitMatch2 varchar,created_date varchar,GF_Sync varchar", true},
    {"FTDNA_Chromo2",
     "eKit1 varchar,eKit2 varchar,chromosome integer,cmfloat float,p1 integer,p2 integer,snpsI integer,"
     "created_date varchar,GF_Sync varchar",
     true},
    {"FTDNA_Matches2",
     "eKit1 varchar,eKit2 varchar,Name varchar,MatchPersonName varchar,Prefix varchar,FirstName varchar,"
     "MiddleName varchar,LastName varchar,Suffix varchar,Email varchar,HasFamilyTree varchar,ThirdParty "
     "varchar,"
     "Note varchar,Female varchar,contactId varchar,AboutMe varchar,PaternalAncestorName varchar,"
     "MaternalAncestorName varchar,strRbdate varchar,Relationship varchar,strRelationshipRange varchar,"
     "strSuggestedRelationship varchar,strRelationshipName varchar,totalCM varchar,userSurnames varchar,"
     "longestCentimorgans varchar,ydnaMarkers varchar,mtDNAMarkers varchar,yHaplo varchar,mtHaplo varchar,"
     "isxMatch varchar,ffBack varchar,bucketType varchar,nRownum varchar,familyTreeUrl varchar,"
     "created_date varchar,icw_date bigint,icw_tree bigint,totalCMf float,longestCentimorgansf float,"
     "GF_Sync varchar",
     true},
    {"MH_Chromo",
     "guid varchar,guid1 varchar,guid2 varchar,chromosome integer,cm float,start integer,end integer,"
     "snps integer,startrs varchar,endrs varchar,GF_Sync varchar",
     true},
    {"MH_Match",
     "kitId integer,guid varchar,name varchar,first_name varchar,last_name varchar,age varchar,"
     "birth_place varchar,gender varchar,country varchar,creatorid varchar,contact varchar,manager varchar,"
     "contact_manager varchar,status varchar,estimated_relationship varchar,totalCM float,percent_shared "
     "float,"
     "num_segments integer,largestCM float,has_tree integer,tree_size integer,tree_url varchar,"
     "person_url varchar,smart_matches integer,shared_surnames varchar,surnames varchar,notes varchar,"
     "CreatedDate varchar,icwRunDate varchar,icwcMlow float,triagRunDate varchar,treeRunDate varchar,"
     "chromoRunDate varchar,gmUploadDate varchar,testid varchar,matchid varchar,GF_Sync varchar",
     true},
    {"Ancestry_ICW",
     "matchid varchar,icwid varchar,created_date varchar,sharedCentimorgans float,confidence float,"
     "meiosis integer,numSharedSegments integer",
     true},
    {"Ancestry_matchTrees",
     "matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,birthplace varchar,"
     "deathplace varchar,relid varchar,personId varchar,fatherId varchar,motherId varchar,source varchar,"
     "created_date varchar,loginUsername varchar,sync varchar,birthdt1 bigint,birthdt2 bigint,deathdt1 "
     "bigint,"
     "deathdt2 bigint,subjectGender varchar",
     true},
    {"Ancestry_matchGroups",
     "testGuid varchar,matchGuid varchar,matchTestDisplayName varchar,matchTestAdminDisplayName varchar,"
     "matchTreeNodeCount integer,groupName varchar,confidence float,sharedCentimorgans float,"
     "fetchedSegmentInfo integer,totalSharedCentimorgans float,longestSegmentCentimorgans float,"
     "sharedSegment integer,lastLoggedInDate varchar,starred varchar,viewed varchar,matchTreeIsPrivate "
     "varchar,"
     "hasHint varchar,note varchar,userPhoto varchar,matchTreeId varchar,treeId varchar,"
     "matchMemberSinceYear varchar,created_date varchar,icwRunDate varchar,treeRunDate varchar,"
     "matchRunDate varchar,loginUsername varchar,sync varchar,matchTestAdminUcdmId varchar,GF_Sync varchar,"
     "paternal integer,maternal integer,subjectGender varchar,meiosisValue integer,parentCluster varchar",
     true},
    {"Ancestry_MatchProfile",
     "matchGuid varchar,matchUcdmid varchar,matchName varchar,managedUcdmid varchar,managedName varchar,"
     "displayGender varchar,photoUrl varchar,created_date varchar",
     true},
    {"MeAnd23W_Relatives",
     "loginUsername varchar,psid varchar,Name varchar,Sex varchar,BirthYear varchar,Relationship varchar,"
     "PredictedRelationship varchar,PredictedRange varchar,DNAShared varchar,SegmentsShared varchar,"
     "MaternalHaplogroup varchar,PaternalHaplogroup varchar,Birthplace varchar,Residence varchar,"
     "Ancestry varchar,FamilySurnames varchar,FamilyLocations varchar,Notes varchar,SharingStatus varchar,"
     "IntroductionStatus varchar,can_resend varchar,resend_date varchar,added varchar,patsid varchar,"
     "matside varchar,rel_user varchar,rel_alg varchar,img varchar,eiid varchar,ehid varchar,eid varchar,"
     "first varchar,last varchar,visible varchar,url varchar,disc varchar,created_date varchar,"
     "icw_date varchar,sync varchar",
     true},
};

// Each entry is table, column, type, and the type text is used as written, "Integer" included.
// Every column listed here already appears in its table's definition above, so a table made by
// this code has it from the start; the entry matters only for a table made before the column was
// in its definition.
const std::vector<AddedColumn> kAddedColumns = {
    {"GM_ICW", "totalCM", "Integer"},
    {"Ancestry_ICW", "sharedCentimorgans", "float"},
    {"Ancestry_ICW", "numSharedSegments", "integer"},
    {"Ancestry_matchGroups", "longestSegmentCentimorgans", "float"},
    {"Ancestry_matchGroups", "subjectGender", "varchar"},
};

// Each entry is table, index name, column; each table is in kTables and each column is in that
// table's definition, and the names follow IDX_, table name and column with a capital first
// letter.
const std::vector<Index> kIndexes = {
    {"MH_Ancestors", "IDX_MH_Ancestors_PersonId", "personId"},
    {"VantrelIndividual", "IDX_VantrelIndividual_PersonId", "personId"},
    {"Ancestry_MatchProfile", "IDX_Ancestry_MatchProfile_matchGuid", "matchGuid"},
};

// For GM_ICW, whose key flag is false, this gives "CREATE TABLE if not exists GM_ICW (kita
// varchar,kitb varchar,totalCM float );", with a blank before the closing parenthesis.
QString CreateTableStatement(const Table& table) {
    QString defs = QString::fromLatin1(table.columns);
    // The prefix ends in a comma so that it joins the first definition, giving for MeAnd23W_ICW
    // "(Id integer primary key autoincrement not null,id1 varchar,...".
    if (table.key)
        defs.prepend(QStringLiteral("Id integer primary key autoincrement not null,"));
    return QStringLiteral("CREATE TABLE if not exists ") + QString::fromLatin1(table.name) +
           QStringLiteral(" (") + defs + QStringLiteral(" );");
}

// For the first index this gives "MH_Ancestors (personId)".
QString IndexTarget(const Index& index) {
    return QString::fromLatin1(index.table) + QStringLiteral(" (") + QString::fromLatin1(index.column) +
           QLatin1Char(')');
}

} // namespace Schema
